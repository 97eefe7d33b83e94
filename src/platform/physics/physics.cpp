#include "platform/physics/physics.h"

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/world.h"

#include <cmath>
#include <vector>

namespace platform {

namespace {

bool takesPart(const Collider& c) {
    return c.isActiveAndEnabled();
}

void tell(GameObject& obj, Collider& other) {
    // Index loop: a handler may add components to the object.
    for (size_t i = 0; i < obj.components().size(); ++i) {
        Component* c = obj.components()[i].get();
        if (c->isActiveAndEnabled()) c->onTriggerEnter(other);
    }
}

} // namespace

bool Physics::raycast(const Ray& ray, float maxDistance, RaycastHit& out, TriggerHits triggers) const {
    if (std::isnan(maxDistance) || maxDistance < 0 || !isFinite(ray.origin) || !isFinite(ray.direction))
        return false;
    const float len = length(ray.direction);
    if (!(len > 0) || !std::isfinite(len)) return false;
    const Ray unit{ray.origin, ray.direction / len};

    Collider* best = nullptr;
    float bestDistance = 0;
    world_.forEachOfType<Collider>([&](Collider& c) {
        if (!takesPart(c)) return;
        if (c.isTrigger && triggers == TriggerHits::Ignore) return;
        float d = 0;
        if (!c.raycast(unit, best ? bestDistance : maxDistance, d)) return;
        if (!best || d < bestDistance) {
            best = &c;
            bestDistance = d;
        }
    });
    if (!best) return false;
    out.collider = best;
    out.gameObject = &best->gameObject();
    out.distance = bestDistance;
    out.point = unit.point(bestDistance);
    return true;
}

void Physics::fixedStep(float dt) {
    world_.forEachOfType<RigidBody>([&](RigidBody& body) {
        if (body.isActiveAndEnabled()) body.integrate(dt);
    });
    reportTriggers();
}

void Physics::reportTriggers() {
    // Scratch lists kept between steps, so that a step allocates nothing once warm.
    std::vector<Collider*>& colliders = scratchColliders_;
    std::vector<Volume>& volumes = scratchVolumes_;
    colliders.clear();
    volumes.clear();
    bool anyTrigger = false;
    world_.forEachOfType<Collider>([&](Collider& c) {
        if (!takesPart(c)) return;
        colliders.push_back(&c);
        anyTrigger = anyTrigger || c.isTrigger;
    });
    if (!anyTrigger) {
        overlapping_.clear();
        return;
    }
    for (Collider* c : colliders)
        volumes.push_back(c->worldVolume());

    // Every overlapping pair now; those not overlapping at the previous step are entries.
    std::set<std::pair<uint64_t, uint64_t>> now;
    std::vector<std::pair<Collider*, Collider*>> entries;
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider* a = colliders[i];
        for (size_t j = i + 1; j < colliders.size(); ++j) {
            Collider* b = colliders[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->gameObject() == &b->gameObject()) continue;
            if (!overlaps(volumes[i], volumes[j])) continue;
            // Plain values: std::minmax of two temporaries would hand back dangling references.
            const uint64_t sa = a->serial(), sb = b->serial();
            const std::pair<uint64_t, uint64_t> key{std::min(sa, sb), std::max(sa, sb)};
            now.insert(key);
            if (!overlapping_.contains(key)) entries.emplace_back(a->isTrigger ? a : b, a->isTrigger ? b : a);
        }
    }
    overlapping_ = std::move(now);

    // Handlers may disable, deactivate or add things; each report checks again that both
    // colliders still take part.
    for (auto [trigger, other] : entries) {
        if (!takesPart(*trigger) || !takesPart(*other)) continue;
        tell(trigger->gameObject(), *other);
        if (!takesPart(*trigger) || !takesPart(*other)) continue;
        tell(other->gameObject(), *trigger);
    }
}

} // namespace platform
