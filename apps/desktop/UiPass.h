#pragma once
#include "apps/desktop/Frame.h"
#include "apps/desktop/LookPainter.h"

#include <cstddef>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Image;
class InputField;
class InputField;
} // namespace engine

namespace desktop {

class LookLibrary;

/// Draws canvases and their UI elements for one frame: images (sprites by their look, filled ones
/// clipped to what shows), texts, and the widgets that have no art of their own (sliders, buttons,
/// toggles, input fields) from their state. A focused field shows its selection and caret; what
/// lies in a scroll view is clipped to its viewport.
class UiPass {
  public:
    UiPass(const Frame& frame, LookLibrary& looks);

    /// Screen canvases: those rendered through a camera under the overlays, each group by sorting
    /// order, ties in the given (scene) order.
    void drawScreenCanvases(std::vector<engine::Canvas*>& canvases);
    /// One canvas and its subtree; a camera canvas whose camera is missing draws nothing.
    void drawCanvas(engine::Canvas& canvas);
    /// UI elements drawn so far.
    [[nodiscard]] std::size_t elementsDrawn() const { return elements_; }

  private:
    void drawObject(engine::GameObject& g, const engine::Camera* cam);
    void drawImage(engine::Image& img, const Quad& quad);
    void drawText(engine::GameObject& g, const Quad& quad);
    void drawGeneratedWidgets(engine::GameObject& g, const Quad& quad);
    /// The selection behind and the caret after the text of a focused field's label.
    void drawFieldEditing(const engine::InputField& field, float x, float top, float lineH, float px,
                          bool behindText);
    void drawChildren(engine::GameObject& g, const engine::Camera* cam);

    const Frame& frame_;
    LookLibrary& looks_;
    std::size_t elements_ = 0;
};

} // namespace desktop
