#pragma once
#include "engine/scene/Singleton.h"
#include "game/core/GameMode.h"

#include <string>

namespace engine {
class GameObject;
class Light;
} // namespace engine

namespace game {

/// Dresses the match table for the tier being played: materials of the frame, cushions, pockets,
/// bed and cue, and the brightness of the main light. Purely cosmetic.
class TableCustomization : public engine::Singleton<TableCustomization> {
  public:
    engine::GameObject* TableBaseBorder = nullptr;
    engine::GameObject* TableBorder = nullptr;
    engine::GameObject* TableHole = nullptr;
    engine::GameObject* TableBase = nullptr;
    engine::GameObject* TableStick = nullptr;
    engine::Light* Center_SpotLight = nullptr;
    engine::Light* Left_SpotLight = nullptr;
    engine::Light* Right_SpotLight = nullptr;
    engine::Light* MainDirectionalLight = nullptr;

    /// The tier every practice table wears.
    static constexpr const char* kPracticeTier = "Golden";
    static constexpr float kBrightIntensity = 1.3f;
    static constexpr float kDimIntensity = 1.0f;

    /// Finds the dressed objects by name.
    void onAwake() override;
    /// Dresses the table for the mode and tier of the table controller.
    void start() override;

    /// Skin and lighting for `mode` and tier name `tier` (a practice table is always "Golden").
    void ApplyTableLook(GameMode mode, const std::string& tier);
    /// Materials of the table for `mode` and `tier`.
    void SetTableSkin(GameMode mode, const std::string& tier);
    /// Main light brightness for tier `tier`; tiers it does not know leave the light as it is.
    void SetLighting(const std::string& tier);

    /// The tier whose look a table of `mode` and `tier` wears.
    [[nodiscard]] static std::string lookTier(GameMode mode, const std::string& tier);
    /// Mode and tier of the table controller; practice and "Golden" where it does not say.
    [[nodiscard]] static GameMode currentMode();
    [[nodiscard]] static std::string currentTier();
};

} // namespace game
