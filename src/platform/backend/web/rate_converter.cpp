/*
 * Resamples by moving an output position between two neighbouring source frames, a_ and b_, and
 * pulling the source in blocks of kPullFrames whenever the buffer runs out.
 */
#include "platform/backend/web/rate_converter.h"

#include <algorithm>

namespace platform::web {

RateConverter::RateConverter(int fromRate, int toRate, Source source)
    : from_(std::max(fromRate, 1)), to_(std::max(toRate, 1)), source_(std::move(source)) {}

void RateConverter::nextSourceFrame() {
    if (next_ * 2 >= pulled_.size()) {
        pulled_.assign(kPullFrames * 2, 0.0f);
        source_(pulled_.data(), kPullFrames);
        next_ = 0;
    }
    a_[0] = b_[0];
    a_[1] = b_[1];
    b_[0] = pulled_[next_ * 2];
    b_[1] = pulled_[next_ * 2 + 1];
    ++next_;
}

void RateConverter::render(float* out, std::size_t frames) {
    if (from_ == to_) {
        source_(out, frames);
        return;
    }
    if (!primed_) {
        nextSourceFrame(); // b_ holds the first frame; a_ the silence before it
        primed_ = true;
    }
    const float scale = 1.0f / float(to_);
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = float(phase_) * scale;
        out[i * 2] = a_[0] + (b_[0] - a_[0]) * t;
        out[i * 2 + 1] = a_[1] + (b_[1] - a_[1]) * t;
        phase_ += from_;
        // Going from 48000 to 44100, a phase of 43000 becomes 91000, which uses up two source
        // frames and leaves 2800; when the rate goes up, some outputs use none.
        while (phase_ >= to_) {
            phase_ -= to_;
            nextSourceFrame();
        }
    }
}

} // namespace platform::web
