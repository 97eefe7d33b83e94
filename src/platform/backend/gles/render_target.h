// A framebuffer of the renderer's own: a colour texture, with a depth buffer or without.
//
// The window is made without a depth buffer: most frames draw their layers far to near and
// need none, and clearing one costs as much again as clearing the colour (on a software GL).
// A frame whose layers do need the depth test is drawn into a target with one instead and then
// copied to the screen as one picture (see GlRenderer::render). Pictures saved from the game
// (--shot) are drawn into a target without one, as the window is.
//
//   RenderTarget target(RenderTarget::Depth::With); // a GL ES 2 context must be current
//   if (target.bind(width, height)) { draw...; bind the screen again; draw target.colour() }
//
// The colour is BGRA where the GL takes it (the order window pixels are most often in), else
// RGBA. Every call needs the same context current; destroy it before the context.
#pragma once

namespace platform::gles {

class RenderTarget {
  public:
    enum class Depth { Without, With };
    explicit RenderTarget(Depth depth) : depth_(depth) {}
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Binds the target, made or remade at this size; false when the GL cannot make it (and
    // then no framebuffer of the renderer's is bound).
    bool bind(int width, int height);
    // The colour texture drawn into, sampled nearest, clamped to its edges.
    unsigned colour() const { return colour_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Deletes the GPU objects (the context must be current); the next bind makes them again.
    void release();
    // The context was lost: its names mean nothing now, and nothing is deleted.
    void abandon();

  private:
    Depth depth_;
    unsigned framebuffer_ = 0, colour_ = 0, depthBuffer_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace platform::gles
