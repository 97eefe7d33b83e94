#include "platform/physics/physics.h"

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/world.h"

#include <algorithm>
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

void Physics::findTaking() {
    takingAt_ = world_.sceneVersion();
    colliders_.clear();
    // The walk passes over removed colliders and those on inactive objects: what remains of
    // takesPart is the enabled flag.
    world_.forEachOfType<Collider>([&](Collider& c) {
        if (c.enabled()) colliders_.push_back(&c);
    });
}

void Physics::reportTriggers() {
    ++step_;
    if (takingAt_ != world_.sceneVersion()) findTaking();
    const std::vector<Collider*>& colliders = colliders_;
    // A field, free to change between steps: asked every time.
    bool anyTrigger = false;
    for (const Collider* c : colliders)
        anyTrigger = anyTrigger || c->isTrigger;
    if (!anyTrigger) {
        overlapping_.clear();
        return;
    }

    // A pair of colliders that both took part in the step before, in the same places and of the
    // same kinds, overlaps now just as it did then. When that holds for every pair, and no
    // collider left, nothing begins or ends.
    bool anyMoved = colliders.size() != lastTaking_;
    lastTaking_ = colliders.size();
    // Every entry is written below: sized, not cleared.
    moved_.resize(colliders.size());
    placed_.resize(colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider& c = *colliders[i];
        placed_[i] = &c.placed();
        const bool moved =
            c.seenStep_ + 1 != step_ || c.seenVersion_ != c.placedVersion() || c.seenTrigger_ != c.isTrigger;
        c.seenStep_ = step_;
        c.seenVersion_ = c.placedVersion();
        c.seenTrigger_ = c.isTrigger;
        moved_[i] = moved;
        anyMoved = anyMoved || moved;
    }
    if (!anyMoved) return;

    // Every overlapping pair now; those not overlapping at the previous step are entries.
    const auto before = [&](const Pair& key) {
        return std::binary_search(overlapping_.begin(), overlapping_.end(), key);
    };
    now_.clear();
    entries_.clear();
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider* a = colliders[i];
        const Collider::Placed& pa = *placed_[i];
        for (size_t j = i + 1; j < colliders.size(); ++j) {
            Collider* b = colliders[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->gameObject() == &b->gameObject()) continue;
            // Plain values: std::minmax of two temporaries would hand back dangling references.
            const uint64_t sa = a->serial(), sb = b->serial();
            const Pair key{std::min(sa, sb), std::max(sa, sb)};
            const Collider::Placed& pb = *placed_[j];
            const bool touching =
                moved_[i] || moved_[j] ? overlaps(pa.volume, pa.facts, pb.volume, pb.facts) : before(key);
            if (!touching) continue;
            now_.push_back(key);
            if (!before(key)) entries_.emplace_back(a->isTrigger ? a : b, a->isTrigger ? b : a);
        }
    }
    std::sort(now_.begin(), now_.end());
    overlapping_.swap(now_);

    // Handlers may disable, deactivate or add things; each report checks again that both
    // colliders still take part.
    for (auto [trigger, other] : entries_) {
        if (!takesPart(*trigger) || !takesPart(*other)) continue;
        tell(trigger->gameObject(), *other);
        if (!takesPart(*trigger) || !takesPart(*other)) continue;
        tell(other->gameObject(), *trigger);
    }
}

} // namespace platform
