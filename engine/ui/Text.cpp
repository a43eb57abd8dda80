/*
 * Estimates a label's size by counting characters and line breaks in its string, and loads its
 * fields from scene data. The font name plays no part in the sizes.
 */
#include "engine/ui/Text.h"

#include "engine/assets/FieldReader.h"

#include <algorithm>

namespace engine {

// "Hello\nYou" at font size 20 has a longest line of 5, giving 5 * 0.55 * 20 = 55.
float Text::preferredWidth() const {
    std::size_t longest = 0, current = 0;
    for (unsigned char c : text_) {
        if (c == '\n') {
            longest = std::max(longest, current);
            current = 0;
        } else if ((c & 0xC0) != 0x80) { // count code points, not continuation bytes
            ++current;
        }
    }
    // The last line has no newline after it to trigger the comparison in the loop.
    longest = std::max(longest, current);
    return static_cast<float>(longest) * kCharWidth * static_cast<float>(fontSize);
}

float Text::preferredHeight() const {
    if (text_.empty()) return 0;
    // A trailing newline counts as one more line.
    auto lines = 1 + std::count(text_.begin(), text_.end(), '\n');
    return static_cast<float>(lines) * kLineHeight * static_cast<float>(fontSize) * lineSpacing;
}

void Text::deserialize(FieldReader& f) {
    Graphic::deserialize(f);
    text_ = f.getString("text", text_);
    fontSize = f.getInt("fontSize", fontSize);
    if (fontSize < 0) f.fail("fontSize", "must not be negative");
    font = f.getString("font", font);
    lineSpacing = f.getFloat("lineSpacing", lineSpacing);
    if (f.has("alignment") && !parseTextAnchor(f.getString("alignment"), alignment))
        f.fail("alignment", "unknown alignment \"" + f.getString("alignment") + "\"");
}

} // namespace engine
