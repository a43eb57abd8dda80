#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

/// A sprite known by name. Headless there is no pixel data: size and tint are what the UI needs.
struct SpriteAsset {
    std::string name;
    /// Where it came from: "<bundle>:<name>" or the resource path.
    std::string path;
    Vector2 size{100, 100};
    Color color = Color::white();
    /// Optional image file next to the data (the desktop front end may draw it).
    std::string image;
};

/// A render material: colour, shader name and free numeric parameters (tier looks of the table).
struct MaterialAsset {
    std::string name;
    Color color = Color::white();
    std::string shader;
    std::string texture;
    std::map<std::string, float> params;
};

/// A sound clip: headless only its length matters (is-playing state).
struct AudioClipAsset {
    std::string name;
    float length = 0;
    std::string file;
};

/// An animation clip by name and length.
struct AnimationClipAsset {
    std::string name;
    float length = 0;
    bool loop = false;
};

/// An animator controller: parameter names with their kinds ("bool", "trigger", "int", "float"),
/// state names and the state it starts in.
struct AnimatorControllerAsset {
    std::string name;
    std::map<std::string, std::string> parameters;
    std::vector<std::string> states;
    std::string defaultState;
};

} // namespace engine
