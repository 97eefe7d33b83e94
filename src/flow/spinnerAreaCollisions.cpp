/*
 * Copies the entering object's name into a field; leaving does not clear it, and a later entry
 * overwrites it.
 */
#include "flow/spinnerAreaCollisions.h"

#include "platform/physics/collider.h"
#include "platform/scene/registry.h"

void spinnerAreaCollisions::onTriggerEnter(platform::Collider& area) {
    m_areaName = area.name();
}

namespace {
const platform::Registration<spinnerAreaCollisions> kReg{
    "spinnerAreaCollisions", {platform::field("m_areaName", &spinnerAreaCollisions::m_areaName)}};
} // namespace
