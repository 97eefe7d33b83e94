/*
 * Steps the listed players in joining order; each player stores its own slot index, so leaving
 * needs no search, and gaps made during a step are closed after it.
 */
#include "platform/animation/animation_system.h"

#include "platform/animation/animation_player.h"
#include "platform/world.h"

namespace platform {

void AnimationSystem::add(AnimationPlayer& p) {
    p.systemIndex_ = players_.size();
    players_.push_back(&p);
    ++count_;
}

void AnimationSystem::remove(AnimationPlayer& p) {
    // A player not listed fails this test, so a repeated remove() cannot lower count_ twice.
    if (p.systemIndex_ >= players_.size() || players_[p.systemIndex_] != &p) return;
    players_[p.systemIndex_] = nullptr;
    --count_;
    // Closing the gap mid-step would shift later players down and make advance() skip one.
    if (!advancing_) compact();
}

void AnimationSystem::compact() {
    std::size_t w = 0;
    for (AnimationPlayer* p : players_)
        if (p) {
            // With A, null, C, the index of C goes from 2 to 1.
            p->systemIndex_ = w;
            players_[w++] = p;
        }
    players_.resize(w);
}

std::size_t AnimationSystem::playerCount() const {
    return count_;
}

void AnimationSystem::advance(float) {
    const double now = world_.time().time;
    advancing_ = true;
    // Players enabled by this frame's events join behind it and step from the next frame.
    const std::size_t n = players_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (AnimationPlayer* p = players_[i]) p->advance(now);
    advancing_ = false;
    if (players_.size() != count_) compact();
}

} // namespace platform
