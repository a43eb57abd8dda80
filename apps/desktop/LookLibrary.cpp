/*
 * Resolves a look by falling from specific sources to general ones. A matching theme entry is used
 * whole; otherwise a generic look is recoloured from the current asset bundle, if there is one.
 * The theme is held by reference and must outlive the library.
 */
#include "apps/desktop/LookLibrary.h"

#include "apps/desktop/Theme.h"
#include "engine/assets/AssetBundle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <cstdio>

namespace desktop {

LookLibrary::LookLibrary(const Theme& theme) : theme_(theme) {}

Look LookLibrary::lookForSprite(const std::string& sprite) {
    if (const Look* l = theme_.sprite(sprite)) return *l;
    Look look;
    if (auto* bundle = engine::AssetBundle::current())
        if (const auto* s = bundle->sprite(sprite)) {
            look.color = s->color;
            return look;
        }
    // insert reports true only for a name not yet in the set, which keeps a sprite drawn every
    // frame from flooding stderr.
    if (unthemed_.insert(sprite).second)
        std::fprintf(stderr, "tabrix: the theme has no look for sprite \"%s\"; drawing a plain rectangle\n",
                     sprite.c_str());
    return look;
}

Look LookLibrary::materialLook(const std::string& material) const {
    if (const Look* l = theme_.material(material)) return *l;
    Look look = theme_.widget("material");
    if (auto* bundle = engine::AssetBundle::current())
        if (const auto* m = bundle->material(material)) look.color = m->color;
    return look;
}

std::optional<Look> LookLibrary::surfaceLook(engine::GameObject& g, bool hasRenderer) const {
    if (const Look* l = theme_.object(g.name())) return *l;
    if (const Look* l = theme_.tagOverMaterial(g.tag())) return *l;
    if (hasRenderer) {
        auto* mr = g.getComponent<engine::MeshRenderer>();
        Look look = mr->materialName().empty() ? theme_.widget("material") : materialLook(mr->materialName());
        // Only this path applies the renderer's colour; object and tag looks return as the theme
        // has them. A material channel of 0.8 with a renderer channel of 0.5 gives 0.4.
        look.color = tint(look.color, mr->color);
        return look;
    }
    // Reached only without a renderer, so an ordinary tag rule never overrides a material.
    if (const Look* l = theme_.tag(g.tag())) return *l;
    return std::nullopt;
}

Look LookLibrary::ballLook(engine::GameObject& g) const {
    if (const Look* l = theme_.object(g.name())) return *l;
    const std::string material = g.getComponent<engine::MeshRenderer>()->materialName();
    if (const Look* l = theme_.material(material)) return *l;
    if (const Look* b = theme_.ball(g.name())) return *b;
    Look look = theme_.widget("ball");
    if (auto* bundle = engine::AssetBundle::current())
        if (const auto* m = bundle->material(material)) {
            // From here the bundle material decides colour, shape and stripe; without one, the
            // theme's generic ball stays unchanged and unnumbered.
            look.color = m->color;
            auto stripe = m->params.find("stripe");
            look.shape = Look::Shape::Ball;
            // A missing stripe parameter means a solid ball, and so does a value of exactly 0.5.
            look.stripe = stripe != m->params.end() && stripe->second > 0.5f;
            // A ball's number is its name ("1" to "15"); other balls (the cue ball) carry none.
            bool numeric = !g.name().empty() && g.name().find_first_not_of("0123456789") == std::string::npos;
            if (numeric) look.number = g.name();
        }
    return look;
}

const Look& LookLibrary::holeLook(engine::GameObject& g) const {
    const Look* named = theme_.object(g.name());
    return named ? *named : theme_.widget("pocket");
}

} // namespace desktop
