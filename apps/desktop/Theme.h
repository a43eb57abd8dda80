#pragma once
#include "apps/desktop/Look.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

/// The theme file: looks for sprites, materials, balls, objects and collider tags, plus the fonts.
/// Lookups return null when the theme says nothing, so the renderer can fall back (bundle colours,
/// tag looks, a plain tinted rectangle).
class Theme {
  public:
    /// <assets>/theme/theme.json.
    [[nodiscard]] static std::filesystem::path defaultPath();

    /// Reads a theme file. On failure returns false, sets `error` ("file: what") and keeps the
    /// previous contents.
    bool load(const std::filesystem::path& file, std::string& error);
    /// Same from text already read (`where` names it in errors).
    bool parse(const std::string& text, const std::string& where, std::string& error);

    [[nodiscard]] const Look* sprite(const std::string& name) const { return find(sprites_, name); }
    [[nodiscard]] const Look* material(const std::string& name) const { return find(materials_, name); }
    /// Ball looks by object name ("1".."15", "CueBall").
    [[nodiscard]] const Look* ball(const std::string& name) const { return find(balls_, name); }
    /// Looks for particular scene objects by exact name (the ghost ball).
    [[nodiscard]] const Look* object(const std::string& name) const { return find(objects_, name); }
    /// The first tag rule whose text the tag contains (rules keep their file order).
    [[nodiscard]] const Look* tag(const std::string& tag) const;
    /// Same, only rules marked "overMaterial": they win over a renderer's material (cushion cloth
    /// on a table whose rail and cushions share one material).
    [[nodiscard]] const Look* tagOverMaterial(const std::string& tag) const;
    /// Generated widget parts: "pocket", "shadow", "button", "sliderTrack", "sliderFill",
    /// "sliderHandle", "inputField", "caret", "textSelection", "toggleBox", "toggleMark", "line".
    /// Unknown names give a plain white rectangle.
    [[nodiscard]] const Look& widget(const std::string& name) const;

    /// Font files to try in order.
    [[nodiscard]] const std::vector<std::string>& fonts() const { return fonts_; }

  private:
    static const Look* find(const std::map<std::string, Look>& m, const std::string& k) {
        auto it = m.find(k);
        return it == m.end() ? nullptr : &it->second;
    }

    std::map<std::string, Look> sprites_, materials_, balls_, objects_, widgets_;
    struct TagRule {
        std::string contains;
        Look look;
        bool overMaterial = false;
    };
    std::vector<TagRule> tags_;
    std::vector<std::string> fonts_;
};

} // namespace desktop
