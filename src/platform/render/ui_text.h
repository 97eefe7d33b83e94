// A screen text label: one or more lines (split at '\n') in its RectTransform's rectangle,
// drawn over the 3D scene with the game's font. fontSize is the line height in interface
// pixels (see rect_transform.h). Text is UTF-8; characters the font lacks are skipped.
//
//   auto& label = fps.addComponent<UIText>();
//   label.text = "60.0 FPS";
//   label.color = {0, 1, 0, 1};
#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <string>

namespace platform {

class UIText : public Component {
  public:
    enum class Align { Left, Center, Right };

    std::string text;
    Vec4 color{1, 1, 1, 1};
    float fontSize = 32;
    Align alignment = Align::Left; // horizontal; lines are centred vertically in the rectangle

    // What the game sets at run time: each is a `text` event (object, text, colour) when the
    // trace is on. Writing the fields directly is not traced.
    void setText(std::string value);
    void setColor(const Vec4& value);

  private:
    void trace();
};

} // namespace platform
