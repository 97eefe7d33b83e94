// A trigger marker: remembers the name of the object whose collider last entered its trigger.
#pragma once

#include "platform/component.h"

#include <string>

class spinnerAreaCollisions : public platform::Component {
  public:
    void onTriggerEnter(platform::Collider& area) override;

    std::string m_areaName; // empty until the first contact
};
