// The engine's component types as the scene file names them, with the fields it may set.
// A class that registers itself next to its own code takes precedence over these.
#include "platform/physics/box_collider.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/rect_transform.h"
#include "platform/render/ui_button.h"
#include "platform/render/ui_image.h"
#include "platform/render/ui_text.h"
#include "platform/scene/field_json.h"

namespace platform {

namespace {

using nlohmann::json;

// A button's argument: none (null), a number, true/false or a string.
void readCallArg(UIButton& b, const json& v, LoadContext& ctx) {
    // The integer test must come before the general number test, which is true for integers as
    // well: 5 arrives as an int and 5.0 as a float. An array or an object matches no branch, is
    // passed to ctx.expect, and leaves the argument as it was.
    if (v.is_null())
        b.argument = std::monostate{};
    else if (v.is_boolean())
        b.argument = v.get<bool>();
    else if (v.is_number_integer())
        b.argument = v.get<int>();
    else if (v.is_number())
        b.argument = v.get<float>();
    else if (v.is_string())
        b.argument = v.get<std::string>();
    else
        ctx.expect(false, v, "null, a number, true/false or a string");
}

// The inverse of readCallArg: a float 2 becomes a floating-point JSON number, not an integer, so
// reading that value back gives a float again.
json writeCallArg(const UIButton& b, SaveContext&) {
    // The lambda names json as its return type because std::visit needs the same result type for
    // each alternative.
    return std::visit(
        [](const auto& a) -> json {
            // The branch is chosen at compile time, so `return a` is not instantiated for
            // monostate, the empty argument, which becomes null.
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
                return nullptr;
            else
                return a;
        },
        b.argument);
}

// Building the constant is what registers the type; nothing else here refers to it by name. The
// material goes through its getter and setter, the other two fields straight to the members.
const DefaultRegistration<MeshRenderer> kMeshRenderer{
    "MeshRenderer",
    {
        field("mesh", &MeshRenderer::mesh),
        property("material", &MeshRenderer::sharedMaterial, &MeshRenderer::setSharedMaterial),
        field("sortingOrder", &MeshRenderer::sortingOrder),
    }};

// These values set the rectangle that uiButtonAt tests for a button, and in which images and
// labels on the same object are drawn.
const DefaultRegistration<RectTransform> kRectTransform{"RectTransform",
                                                        {
                                                            field("anchor", &RectTransform::anchor),
                                                            field("pivot", &RectTransform::pivot),
                                                            field("size", &RectTransform::size),
                                                            field("offset", &RectTransform::offset),
                                                            field("shorterSide", &RectTransform::shorterSide),
                                                        }};

// Both keys have useful defaults: with no sprite the image is a plain rectangle of its colour, and
// the colour starts as opaque white.
const DefaultRegistration<UIImage> kImage{"UIImage",
                                          {
                                              field("sprite", &UIImage::sprite),
                                              field("color", &UIImage::color),
                                          }};

// The method's name, noted for the scene check (which looks for a component that answers it).
void readButtonMethod(UIButton& b, const json& v, LoadContext& ctx) {
    // Read first, because the note below passes on b.method and must carry the new name.
    FieldCodec<std::string>::read(v, b.method, ctx);
    // The note carries the button rather than its receiver. checkScene works the receiver out
    // after loading, so it does not matter whether "target" or "targetName" stands before or after
    // "method" in the file. The word "button" is what ends the line of a failed check.
    ctx.noteCall(b, b.method, v, "button");
}

// Saving only needs the name; the note for the scene check belongs to reading.
json writeButtonMethod(const UIButton& b, SaveContext&) {
    return b.method;
}

// Two fields need their own readers and writers: "method" because reading it also leaves a note
// for the scene check, "argument" because its type varies with the JSON value.
const DefaultRegistration<UIButton> kButton{
    "UIButton",
    {
        field("target", &UIButton::target),
        field("targetName", &UIButton::targetName),
        custom<UIButton>("method", readButtonMethod, writeButtonMethod),
        custom<UIButton>("argument", readCallArg, writeCallArg),
        field("interactable", &UIButton::interactable),
    }};

// "alignment": 0 left, 1 centre, 2 right.
const DefaultRegistration<UIText> kText{"UIText",
                                        {
                                            field("text", &UIText::text),
                                            field("color", &UIText::color),
                                            field("fontSize", &UIText::fontSize),
                                            field("alignment", &UIText::alignment),
                                        }};

// Only the emission rate and the pool size carry limits here, from 0 up to the constants of
// ParticleSystem, so a change to those constants changes what a scene file may ask for. The other
// fields have no range at this point.
const DefaultRegistration<ParticleSystem> kParticles{
    "ParticleSystem",
    {
        field("emitting", &ParticleSystem::emitting),
        within(field("rate", &ParticleSystem::rate), 0, ParticleSystem::kMaxRate),
        field("lifetime", &ParticleSystem::lifetime),
        field("speed", &ParticleSystem::speed),
        field("size", &ParticleSystem::size),
        field("endSize", &ParticleSystem::endSize),
        field("radius", &ParticleSystem::radius),
        field("gravity", &ParticleSystem::gravity),
        field("spinSpeed", &ParticleSystem::spinSpeed),
        field("startColor", &ParticleSystem::startColor),
        field("endColor", &ParticleSystem::endColor),
        within(field("maxParticles", &ParticleSystem::maxParticles), 0, ParticleSystem::kMaxPool),
        field("texture", &ParticleSystem::texture),
    }};

// Only the lens is set here. The place and direction of the view come from the transform of the
// camera's object, so they are not among these keys.
const DefaultRegistration<Camera> kCamera{"Camera",
                                          {
                                              field("fieldOfView", &Camera::fieldOfView),
                                              field("nearClipPlane", &Camera::nearClipPlane),
                                              field("farClipPlane", &Camera::farClipPlane),
                                          }};

// The three colliders share the keys "isTrigger" and "center" and differ in those that give their
// extent.
const DefaultRegistration<BoxCollider> kBox{"BoxCollider",
                                            {
                                                field("isTrigger", &BoxCollider::isTrigger),
                                                field("center", &BoxCollider::center),
                                                field("size", &BoxCollider::size),
                                            }};

// One radius takes the place of the box's size.
const DefaultRegistration<SphereCollider> kSphere{"SphereCollider",
                                                  {
                                                      field("isTrigger", &SphereCollider::isTrigger),
                                                      field("center", &SphereCollider::center),
                                                      field("radius", &SphereCollider::radius),
                                                  }};

// Radius and height are the only extents; no key chooses the cylinder's axis.
const DefaultRegistration<CylinderCollider> kCylinder{"CylinderCollider",
                                                      {
                                                          field("isTrigger", &CylinderCollider::isTrigger),
                                                          field("center", &CylinderCollider::center),
                                                          field("radius", &CylinderCollider::radius),
                                                          field("height", &CylinderCollider::height),
                                                      }};

// Apart from the mass, the keys concern turning: a scene can give a body a starting spin, its drag
// and its top rate, but there is no key for a linear velocity.
const DefaultRegistration<RigidBody> kBody{"RigidBody",
                                           {
                                               field("mass", &RigidBody::mass),
                                               field("inertiaTensor", &RigidBody::inertiaTensor),
                                               field("angularVelocity", &RigidBody::angularVelocity),
                                               field("angularDrag", &RigidBody::angularDrag),
                                               field("maxAngularVelocity", &RigidBody::maxAngularVelocity),
                                           }};

} // namespace

} // namespace platform
