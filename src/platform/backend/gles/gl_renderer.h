// The OpenGL ES 2.0 renderer: draws a draw list into the bound framebuffer.
//
// Unlit: each mesh shows its material's main texture (offset and scale applied, repeating)
// times the material colour, whose alpha is the opacity. Opaque meshes first, with depth
// test and depth writes; then transparent meshes and particle billboards back to front,
// blended, depth-tested without writes; then interface images and text labels on top. Colours
// are blended premultiplied (textures are premultiplied when uploaded), so translucent edges
// filter cleanly. The shaders are GLSL ES 1.00, which WebGL 1 also takes.
//
// Most of a frame's cost is pixels, so a picture on a quad is drawn only where it can change
// one: to its non-empty part, its rows opaque from edge to edge without blending, and (where
// the draw order alone gives the picture, without the depth test) not under the opaque bands
// of the layers in front of it (quad_trim.h). In such frames each part is drawn as a
// rectangle of its own, within one repeat of its texture and sampled clamped to its edges,
// which a software GL draws on a faster path; otherwise the whole quad is drawn through the
// scissor. On a framebuffer without a depth buffer (the window has none), a frame that does
// need the depth test draws its meshes through a target that has one (render_target.h), which
// is let go again once 300 frames in a row have not needed it.
//
// Textures and meshes are uploaded once, on first use, and freed when they go away. Textures
// get mipmaps (made on the CPU, see texture_upload.h) and are sampled bilinearly from the
// nearest level; the levels finer than any draw shows so far are left out (texture_detail.h),
// and uploaded when a draw first shows them (a window made larger, a picture come closer); a
// mesh that the screen shows at about its texture's size or larger samples
// level 0 alone, which gives the same pixels for less work (drawn_scale.h). Meshes in plain
// white skip the colour multiply. A non-power-of-two texture is resized at upload on a GPU
// without the npot extension.
//
//   GlRenderer gl;                       // a GL ES 2 context must be current
//   std::string why;
//   if (!gl.init(why)) ...;
//   gl.setFont(loadGameFont(world));     // null: labels are not drawn
//   gl.render(buildDrawList(world, view), width, height);
//
// Every call needs the same context current; destroy the renderer before the context.
#pragma once

#include "platform/backend/gles/quad_trim.h"
#include "platform/backend/gles/render_target.h"
#include "platform/backend/gles/texture_upload.h"
#include "platform/render/draw_list.h"
#include "platform/render/font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::gles {

class GlRenderer {
  public:
    struct Stats {
        int drawCalls = 0;
        int textureUploads = 0;       // since init
        int meshUploads = 0;          // since init
        int depthDetours = 0;         // since init: frames drawn through the depth target
        bool depthTargetHeld = false; // the depth target's GPU objects exist now
    };

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and makes the fixed buffers; false with the reason on failure.
    bool init(std::string& reason);
    bool ready() const { return general_.id != 0; }
    // The context was lost, and every GPU object with it: nothing is deleted (the names may
    // mean something else now) and nothing more is drawn. A new renderer takes over.
    void abandonContext();
    void setFont(std::shared_ptr<const Font> font) { font_ = std::move(font); }
    // The game's font (loadGameFont), baked the first time a list shows a label rather than at
    // the start; once, found or not.
    void loadFontWhenShown(const DrawList& list, World& world);
    const TextureLimits& limits() const { return limits_; }
    // A texture made ready for upload ahead, on another thread (prepareTexture with these
    // limits), for the next frame to upload as it first draws it; what that frame does not
    // draw is dropped.
    void prepareAhead(const Texture* t, PreparedTexture prepared);
    // The same, kept until the texture is first drawn (a picture that is not on screen yet);
    // the texture must outlive the offer.
    void offerPrepared(const Texture* t, PreparedTexture prepared);
    // The bytes of the offers not taken yet.
    std::size_t offeredBytes() const;
    // The texture is on this renderer's GPU.
    bool onGpu(const Texture* t) const;
    const Font* font() const { return font_.get(); }

    // Draws the list into the bound framebuffer of width x height pixels.
    void render(const DrawList& list, int width, int height);
    const Stats& stats() const { return stats_; }

    struct Trash; // GPU objects whose owner went away, freed at the next frame
    struct Program {
        unsigned id = 0;
        int uMatrix = -1, uUVTransform = -1, uColor = -1;
    };

  private:
    struct DynVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    // Meshes repeat their texture sideways only, where layers and texture offsets scroll it; up
    // and down, a picture's edge must not pick up its opposite edge under linear filtering.
    enum class Wrap { Sideways, Clamp };

    void freeTrash();
    // Binds the texture (uploading it first if need be, or again with finer levels when this
    // draw shows finer ones than it has: `finest`, see texture_detail.h, or with its coarser
    // levels when this draw is the first to need mipmaps); the renderer's GPU copy of it. A
    // texture first drawn where plain bilinear filtering suffices is uploaded as its one level:
    // a third less to copy and to hold, for the layers the screen shows at about their size.
    GpuResource* textureFor(const Texture* t, Wrap wrap, int finest = 0, bool mipmaps = true);
    void dropPreparedAhead();
    // Mipmapped or plain bilinear filtering, for the bound texture.
    void useMipmaps(GpuResource* texture, bool on);
    unsigned upload(const Texture& t, PreparedTexture& prepared, bool mipmaps);
    // A texture drawn at its full size without mipmaps, decoded a strip of rows at a time
    // straight into its GPU copy (Texture::decodeRows): no copy of the whole picture is held
    // beside the GPU's. False, with nothing made, where its rows cannot be had so.
    bool streamUpload(const Texture& t);

    void bindMesh(const Mesh& m, int& indexCount);
    // What a mesh draw will draw: its texture uploaded, its drawn scale, its colour, and the
    // scissor rectangles of its quad's parts (quad_trim.h; -1: the whole mesh as it is).
    struct MeshPlan {
        const MeshDraw* draw = nullptr;
        bool blended = false, shows = false;
        int finest = 0; // the finest mip level it shows (texture_detail.h)
        float rho = 0;
        Vec4 color{1, 1, 1, 1};
        int pieces = -1;
        ScissorPiece rects[3];
    };
    MeshPlan planMesh(const MeshDraw& d, const Mat4& viewProj, bool blended);
    void drawMesh(const MeshPlan& plan, const Mat4& viewProj);
    // The plan's pieces as rectangles of their own (quad_trim.h: cutQuads); false when one
    // cannot be cut so.
    struct CutPlan {
        CutQuad quads[3][kMaxCutQuads];
        int counts[3] = {};
    };
    bool cutPlan(const MeshPlan& plan, const Mat4& mvp, CutPlan& out) const;
    void drawCut(const MeshPlan& plan, const CutPlan& cut);
    // The texture over the whole bound framebuffer, as it is.
    void copyToScreen(unsigned texture);
    // The current program draws dynamic vertices as they are: positions in normalised device
    // coordinates, texture coordinates untransformed.
    void useScreenCoordinates();
    // Cuts from each planned part the rows that opaque parts drawn after it cover.
    void leaveOutCovered();
    void drawParticles(const ParticleSystem& ps, const DrawList& list, const Mat4& viewProj);
    void drawUI(const DrawList& list, int width, int height);
    void flushDynamic();
    void use(const Program& p);
    void useDynamicLayout();

    std::uint64_t id_;
    std::shared_ptr<Trash> trash_;
    std::shared_ptr<const Font> font_;
    bool fontAsked_ = false;
    std::shared_ptr<Texture> white_, dot_;
    TextureLimits limits_;
    Program general_; // texture x vertex colour x colour
    Program plain_;   // the texture alone, for meshes in white
    const Program* current_ = nullptr;
    unsigned dynamicBuffer_ = 0, quadIndexBuffer_ = 0;
    Vec2 viewport_{1, 1};
    std::vector<DynVertex> dyn_;
    RenderTarget depthTarget_{RenderTarget::Depth::With};
    // Frames in a row drawn without the depth target; at this many it is released.
    static constexpr int kDepthTargetKeptFrames = 300;
    int framesWithoutDetour_ = 0;
    bool cutInGeometry_ = false; // this frame draws without the depth test
    std::vector<MeshPlan> plans_;
    std::vector<ScissorPiece> covers_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<std::pair<const Texture*, PreparedTexture>> ahead_;   // for the next frame
    std::vector<std::pair<const Texture*, PreparedTexture>> offered_; // until first drawn
    Stats stats_;
};

} // namespace platform::gles
