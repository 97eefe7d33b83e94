#include "scenery/MovingWindow.h"

#include "platform/scene/registry.h"

namespace {
const platform::Registration<MovingWindow> kReg{"MovingWindow",
                                                {platform::field("shake", &MovingWindow::shake)}};
} // namespace
