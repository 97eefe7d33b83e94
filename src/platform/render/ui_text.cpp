#include "platform/render/ui_text.h"

namespace platform {

void UIText::setText(std::string value) {
    text = std::move(value);
}

void UIText::setColor(const Vec4& value) {
    color = value;
}

} // namespace platform
