// This frame's input (being written): touches, pointer, buttons, mouse axes, screen size.
#pragma once

namespace platform {

class Input {
  public:
    int screenWidth = 1920;
    int screenHeight = 1080;
};

} // namespace platform
