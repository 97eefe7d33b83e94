/*
 * Runs one worker thread that decodes queued textures and prepares their pixels, in the order they
 * were asked for. want() queues a job and wakes work(), which prepares it with the mutex released
 * and puts a success into ready_, for takeReady() to empty. asked_ is not locked, so want() and
 * asked() belong on one thread.
 */
#include "platform/backend/sdl/picture_preparer.h"

#include "platform/backend/sdl/background_priority.h"

#include <algorithm>
#include <system_error>

namespace platform::sdl {

PicturePreparer::PicturePreparer() {
    try {
        thread_ = std::jthread([this](std::stop_token stop) { work(stop); });
    } catch (const std::system_error&) {
        // No thread to be had: pictures decode when first drawn, as without this.
    }
}

PicturePreparer::~PicturePreparer() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    wake_.notify_all();
    // A picture already being prepared is finished first, so this can wait that long.
    thread_.join();
}

void PicturePreparer::want(std::shared_ptr<const Texture> texture, const gles::TextureLimits& limits,
                           int finest, bool mipmaps) {
    if (!texture || !thread_.joinable() || asked(texture.get())) return;
    // Entries stay, so a picture that failed to decode is not tried again.
    asked_.push_back(texture.get());
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(texture), limits, finest, mipmaps});
    }
    wake_.notify_one();
}

bool PicturePreparer::asked(const Texture* texture) const {
    return std::find(asked_.begin(), asked_.end(), texture) != asked_.end();
}

bool PicturePreparer::busy() const {
    std::lock_guard lock(mutex_);
    return !jobs_.empty() || running_ > 0;
}

std::vector<PicturePreparer::Ready> PicturePreparer::takeReady() {
    std::lock_guard lock(mutex_);
    std::vector<Ready> out;
    out.swap(ready_);
    return out;
}

void PicturePreparer::work(std::stop_token stop) {
    runAtBackgroundPriority(); // it works ahead of need: the frame comes first
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // With jobs still queued the wait succeeds even after a stop request, hence the second
            // test.
            if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); }) || stop.stop_requested())
                return; // stopped
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Counted under the lock that took the job, so busy() sees no gap between queued and
            // running.
            ++running_;
        }
        Ready r;
        std::vector<std::uint8_t> rgba;
        const bool ok = job.texture->decodeCopy(rgba, r.translucent) &&
                        gles::preparePixels(std::move(rgba), job.texture->width, job.texture->height,
                                            job.limits, r.prepared, job.finest, job.mipmaps);
        r.texture = std::move(job.texture);
        // One lock covers both changes: once busy() is false, the result is already in ready_.
        std::lock_guard lock(mutex_);
        --running_;
        if (ok) ready_.push_back(std::move(r));
    }
}

} // namespace platform::sdl
