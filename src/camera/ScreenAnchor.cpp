/*
 * Projects a viewport point back into the world at the object's present depth, and repeats this
 * only when the camera's aspect or field of view differs from the last placement.
 */
#include "camera/ScreenAnchor.h"

#include "platform/scene/registry.h"

#include "platform/render/camera.h"
#include "platform/world.h"

#include <cmath>

void ScreenAnchor::start() {
    place();
}

void ScreenAnchor::update() {
    place();
}

void ScreenAnchor::place() {
    const platform::Camera* camera = platform::Camera::main(world());
    if (!camera) return;
    const float aspect = camera->aspect();
    if (aspect == placedAspect_ && camera->fieldOfView == placedFov_) return;
    placedAspect_ = aspect;
    placedFov_ = camera->fieldOfView;

    const platform::Transform& eye = camera->transform();
    const platform::Vec3 forward = eye.forward();
    // Depth is measured along the view direction, not as straight distance, so sideways placement
    // leaves it unchanged.
    const float depth = platform::dot(transform().position() - eye.position(), forward);
    if (!(depth > 0)) return; // behind the camera: nowhere on the screen
    const float up = depth * std::tan(glm::radians(camera->fieldOfView) / 2);
    // Maps 0..1 to -1..1: viewport x 0.8 becomes 0.6, which at depth 10, 60 degrees and 16:9 is
    // about 6.2 units right.
    const platform::Vec2 ndc = viewport * 2.0f - platform::Vec2{1, 1};
    transform().setPosition(eye.position() + forward * depth + eye.right() * (ndc.x * up * aspect) +
                            eye.up() * (ndc.y * up));
}

namespace {
const platform::Registration<ScreenAnchor> kReg{"ScreenAnchor",
                                                {platform::field("viewport", &ScreenAnchor::viewport)}};
} // namespace
