// An object's place in the scene: local position, rotation and scale under its parent, and
// the world values derived from them.
//
//   obj.transform().setLocalPosition({0, -15, 0});
//   Vec3 e = obj.transform().eulerAngles();   // world rotation, each angle in [0, 360)
//   layer.transform().translate({d, 0, 0}, &camera.transform()); // along the camera's axes
#pragma once

#include "platform/math.h"

#include <cstdint>
#include <cstring>

namespace platform {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    // The same for a caller that knows `p` is finite (tweens between finite ends), in place.
    // A writer of many transforms in a row takes one stamp for the run (newStamp) and gives it
    // to each write; it takes a new one after running any other code, which may have derived
    // world values meanwhile.
    void assignLocalPosition(const Vec3& p, std::uint64_t stamp) {
        localPosition_ = p;
        stamp_ = stamp;
    }
    static std::uint64_t newStamp() { return ++s_stamp; }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(fromEuler(e)); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);

    // These three are inline, in game_object.h, for an object without a parent: the frame's
    // components ask and set world places and turns hundreds of times a frame.
    inline Vec3 position() const;
    inline void setPosition(const Vec3& p);
    inline Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(fromEuler(e)); }

    Vec3 right() const { return rotate(rotation(), {1, 0, 0}); }
    Vec3 up() const { return rotate(rotation(), {0, 1, 0}); }
    Vec3 forward() const { return rotate(rotation(), {0, 0, 1}); }

    // Moves by `v` expressed in the axes of `relativeTo` (direction only, no scale), or in
    // this object's own axes when null.
    void translate(const Vec3& v, const Transform* relativeTo);
    void translateWorld(const Vec3& v) { setPosition(position() + v); }

    Mat4 localMatrix() const;
    // The world values are remembered until this transform or one above it changes.
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    // Grows whenever this transform or one above it changes (or the object is given another
    // parent): what was derived from the world place holds while it stays the same. Inline, in
    // game_object.h: the colliders ask it at every fixed step.
    inline std::uint64_t chainStamp() const;
    // Called when the object gets another parent.
    void touch() { stamp_ = newStamp(); }

  private:
    // position(), setPosition() and rotation() under a parent.
    Vec3 positionUnder(const Transform& parent) const;
    void setPositionUnder(const Transform& parent, const Vec3& world);
    Quat rotationUnder(const Transform& parent) const;

    // Writes a local value; the stamp moves only when the value's bits change, so that what
    // is derived from a transform that is set to where it already is stays valid.
    template <class T> void assign(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        touch();
    }

    // Counts the changes of every transform (the world runs on one thread).
    inline static std::uint64_t s_stamp = 0;

    // What a write touches first, together.
    GameObject& owner_;
    std::uint64_t stamp_ = ++s_stamp;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = kIdentity;
    Vec3 localScale_{1, 1, 1};
    // Remembered world values, each with the chain stamp it was derived at (0: none yet).
    mutable std::uint64_t worldAt_ = 0, inverseAt_ = 0, rotationAt_ = 0;
    mutable Mat4 world_{1.0f};
    mutable Mat4 inverse_{1.0f};
    mutable Quat rotation_ = kIdentity;
};

} // namespace platform
