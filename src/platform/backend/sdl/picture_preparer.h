// Pictures made ready for the GPU on a thread of their own: decoded, premultiplied and halved
// into their mip levels, so that a picture whose object comes on screen later (the wheel, the
// conductor walking in) uploads in a moment at its first draw instead of decoding then.
//
//   PicturePreparer preparer;
//   preparer.want(texture, limits, finest, mipmaps);        // once per texture
//   for (auto& r : preparer.takeReady()) renderer.offerPrepared(r.texture.get(), ...);
//
// The thread reads only a texture's file and size (Texture::decodeCopy); what it learns of the
// alpha is the caller's to hand on (Texture::learnAlpha), on the thread that draws.
#pragma once

#include "platform/backend/gles/texture_upload.h"
#include "platform/render/texture.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::sdl {

class PicturePreparer {
  public:
    struct Ready {
        std::shared_ptr<const Texture> texture;
        gles::PreparedTexture prepared;
        bool translucent = true;
    };

    PicturePreparer();
    // Stops the thread; what it had not finished is dropped.
    ~PicturePreparer();
    PicturePreparer(const PicturePreparer&) = delete;
    PicturePreparer& operator=(const PicturePreparer&) = delete;

    // Queues the texture, unless it was asked for before. Without a thread to run on (none
    // could be started), nothing is prepared.
    void want(std::shared_ptr<const Texture> texture, const gles::TextureLimits& limits, int finest,
              bool mipmaps);
    bool asked(const Texture* texture) const;
    // Something is queued or being prepared.
    bool busy() const;
    // What is prepared since the last call; a picture that does not decode is left out.
    std::vector<Ready> takeReady();

  private:
    struct Job {
        std::shared_ptr<const Texture> texture;
        gles::TextureLimits limits;
        int finest = 0;
        bool mipmaps = true;
    };
    void work(std::stop_token stop);

    std::vector<const Texture*> asked_; // this side's only
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> jobs_;
    std::vector<Ready> ready_;
    int running_ = 0; // jobs taken by the thread and not yet done
    std::jthread thread_;
};

} // namespace platform::sdl
