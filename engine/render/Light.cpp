/*
 * Fills a light from scene data, handing the reader each current value as the fallback except for
 * the type.
 */
#include "engine/render/Light.h"

#include "engine/assets/FieldReader.h"

namespace engine {

void Light::deserialize(FieldReader& f) {
    // A missing type means Directional, whatever the light was before.
    std::string t = f.getString("type", "Directional");
    if (t == "Spot")
        type = Type::Spot;
    else if (t == "Directional")
        type = Type::Directional;
    else if (t == "Point")
        type = Type::Point;
    else
        f.fail("type", "unknown light type \"" + t + "\"");
    intensity = f.getFloat("intensity", intensity);
    if (intensity < 0) f.fail("intensity", "must not be negative");
    color = f.getColor("color", color);
    range = f.getFloat("range", range);
    spotAngle = f.getFloat("spotAngle", spotAngle);
    shadows = f.getBool("shadows", shadows);
    // setEnabled can run hooks, so it is called only when the data names the field.
    if (f.has("enabled")) setEnabled(f.getBool("enabled", true));
}

} // namespace engine
