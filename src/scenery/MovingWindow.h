// The train window on "junaikkuna": slides in and out, and shakes while the train runs fast.
//
// Its behaviour arrives with its own issue; for now the director can already call it.
#pragma once

#include "platform/component.h"

class MovingWindow : public platform::Component {
  public:
    void showWindow() {}
    void hideWindow() {}
    void startWindowShake() { shake = true; }
    void stopWindowShake() { shake = false; }

    bool shake = false;
};
