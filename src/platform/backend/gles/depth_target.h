// A framebuffer with a depth buffer, for the frames that need the depth test on a screen that
// has none.
//
// The window is made without a depth buffer: most frames draw their layers far to near and
// need none, and a software GL draws plain pictures several times faster into a colour buffer
// alone. A frame whose layers do need the depth test is drawn here instead, and then copied to
// the screen as one picture (see GlRenderer::render).
//
//   DepthTarget target;              // a GL ES 2 context must be current
//   if (target.bind(width, height)) { draw...; bind the screen again; draw target.colour() }
//
// Every call needs the same context current; destroy it before the context.
#pragma once

namespace platform::gles {

class DepthTarget {
  public:
    DepthTarget() = default;
    ~DepthTarget();
    DepthTarget(const DepthTarget&) = delete;
    DepthTarget& operator=(const DepthTarget&) = delete;

    // Binds the target, made or remade at this size; false when the GL cannot make it.
    bool bind(int width, int height);
    // The colour texture drawn into, sampled nearest, clamped to its edges.
    unsigned colour() const { return colour_; }
    // The context was lost: its names mean nothing now, and nothing is deleted.
    void abandon();

  private:
    void release();

    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace platform::gles
