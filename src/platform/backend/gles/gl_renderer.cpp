#include "platform/backend/gles/gl_renderer.h"

#include "platform/backend/gles/drawn_scale.h"
#include "platform/backend/gles/mesh_visibility.h"
#include "platform/backend/gles/quad_trim.h"
#include "platform/backend/gles/texture_detail.h"
#include "platform/render/particle_system.h"
#include "platform/render/ui_text.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace platform::gles {

// GL names whose owners are gone. A texture or mesh may die when no context is current, so its
// destructor only notes the name here, and freeTrash deletes it later. The resources hold the
// trash weakly: one that outlives the renderer finds it gone and does nothing.
struct GlRenderer::Trash {
    std::vector<GLuint> textures;
    std::vector<GLuint> buffers;
};

namespace {

constexpr int kMaxQuads = 8192; // per dynamic batch; 4 vertices each stay within 16-bit indices
constexpr int kInitialQuads = 512;
static_assert(sizeof(Vertex) == 20, "mesh vertices are uploaded as they lie in memory");

// Each renderer takes an id of its own, so a GPU object left on a texture or mesh by another
// renderer is recognised as foreign and uploaded again instead of bound.
std::uint64_t nextContextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

struct GlTexture : GpuResource {
    GlTexture(std::uint64_t ctx, GLuint name, std::weak_ptr<GlRenderer::Trash> t)
        : GpuResource(ctx), id(name), trash(std::move(t)) {}
    ~GlTexture() override {
        if (auto t = trash.lock()) t->textures.push_back(id);
    }
    GLuint id;
    int width = 0, height = 0; // as uploaded
    int wrap = -1;             // the wrap mode last set on it
    // The filter last set, which useMipmaps compares against to leave out needless GL calls.
    int minFilter = GL_LINEAR_MIPMAP_NEAREST;
    int firstLevel = 0;    // the level of the whole mip chain that its level 0 is
    bool mipmapped = true; // holds the coarser levels too (otherwise only its level 0)
    PictureBounds bounds;  // of its level 0
    std::weak_ptr<GlRenderer::Trash> trash;
};

struct GlMesh : GpuResource {
    GlMesh(std::uint64_t ctx, GLuint v, GLuint i, int n, std::weak_ptr<GlRenderer::Trash> t)
        : GpuResource(ctx), vbo(v), ibo(i), count(n), trash(std::move(t)) {}
    ~GlMesh() override {
        if (auto t = trash.lock()) {
            t->buffers.push_back(vbo);
            t->buffers.push_back(ibo);
        }
    }
    GLuint vbo, ibo;
    int count;
    std::weak_ptr<GlRenderer::Trash> trash;
};

// uUVTransform holds the scale in xy and the offset in zw: a coordinate of 0.5 with scale 2 and
// offset 0.25 samples at 1.25.
const char* kVertexShader = R"(
attribute vec3 aPosition;
attribute vec2 aUV;
attribute vec4 aColor;
uniform mat4 uMatrix;
uniform vec4 uUVTransform;
varying vec2 vUV;
varying vec4 vColor;
void main() {
    vUV = aUV * uUVTransform.xy + uUVTransform.zw;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 uColor;
varying vec2 vUV;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUV) * vColor * uColor;
}
)";

// For meshes in plain white (most of them): the texture as it is, which multiplying by
// white would give too, for less work per pixel.
const char* kPlainFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUV;
void main() {
    gl_FragColor = texture2D(uTexture, vUV);
}
)";

// The attributes' places, the same in both programs.
constexpr GLuint kPosition = 0, kUV = 1, kColor = 2;

GLuint compile(GLenum kind, const char* source, std::string& reason) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        reason = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool link(const char* fragmentSource, GlRenderer::Program& out, std::string& reason) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, reason);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, reason);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, kPosition, "aPosition");
    glBindAttribLocation(p, kUV, "aUV");
    glBindAttribLocation(p, kColor, "aColor");
    glLinkProgram(p);
    // Detached, the shaders go at once; attached, they and their compiled code would stay
    // for as long as the program.
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        reason = std::string("shaders do not link: ") + log;
        glDeleteProgram(p);
        return false;
    }
    out.id = p;
    out.uMatrix = glGetUniformLocation(p, "uMatrix");
    out.uUVTransform = glGetUniformLocation(p, "uUVTransform");
    out.uColor = glGetUniformLocation(p, "uColor");
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
    return true;
}

// Colours go to the shader with alpha multiplied in, as the blend function in render expects: (1,
// 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5). Alpha is clamped to 0..1, the colour channels are not.
Vec4 premultiplied(const Vec4& c) {
    const float a = std::clamp(c.w, 0.0f, 1.0f);
    return {c.x * a, c.y * a, c.z * a, a};
}

std::shared_ptr<Texture> makeDot() {
    // A soft round dot for particle systems without a texture.
    const int n = 32;
    std::vector<std::uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -1..1, so column 0 lies at -0.96875 and the dot is symmetric
            // about the middle.
            const float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            auto* p = &px[(size_t(y) * n + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            // A smoothstep of the distance, flat at the middle and at the rim so that no edge
            // shows: a = 0.5 gives 127.5, rounded to 128.
            p[3] = std::uint8_t(std::lround(255 * a * a * (3 - 2 * a)));
        }
    return Texture::fromPixels("particle_dot", n, n, px);
}

} // namespace

GlRenderer::GlRenderer() : id_(nextContextId()), trash_(std::make_shared<Trash>()) {}

GlRenderer::~GlRenderer() {
    // With no programs there is no context to clean up in: either init never succeeded in making
    // them or abandonContext forgot them.
    if (!general_.id) return;
    // Our own textures' GPU objects go back to the trash as they are released.
    white_.reset();
    dot_.reset();
    freeTrash();
    glDeleteBuffers(1, &dynamicBuffer_);
    glDeleteBuffers(1, &quadIndexBuffer_);
    glDeleteProgram(general_.id);
    glDeleteProgram(plain_.id);
}

void GlRenderer::loadFontWhenShown(const DrawList& list, World& world) {
    if (fontAsked_ || std::none_of(list.ui.begin(), list.ui.end(),
                                   [](const UIDraw& d) { return d.kind == UIDraw::Kind::Text; }))
        return;
    setFont(loadGameFont(world));
    fontAsked_ = true;
}

// For a lost context: the names are forgotten without a GL call, since they no longer stand for
// anything. The zero program id makes render return at once and lets init build everything again.
void GlRenderer::abandonContext() {
    general_ = {};
    plain_ = {};
    dynamicBuffer_ = quadIndexBuffer_ = 0;
    depthTarget_.abandon();
    trash_->textures.clear();
    trash_->buffers.clear();
}

bool GlRenderer::init(std::string& reason) {
    if (general_.id) return true;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        reason = "no current OpenGL ES context";
        return false;
    }
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    limits_.npot =
        std::strncmp(version, "OpenGL ES 3", 11) == 0 || (ext && std::strstr(ext, "GL_OES_texture_npot"));
    GLint maxSize = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    limits_.maxSize = std::max(64, int(maxSize));
    limits_.bgra = ext && std::strstr(ext, "GL_EXT_texture_format_BGRA8888");

    if (!link(kFragmentShader, general_, reason) || !link(kPlainFragmentShader, plain_, reason)) {
        glDeleteProgram(general_.id);
        general_ = {};
        return false;
    }
    // Every shader is compiled: the GL may let go of its compiler's tables.
    glReleaseShaderCompiler();

    std::vector<std::uint16_t> quads(size_t(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        const auto b = std::uint16_t(q * 4);
        const std::uint16_t idx[6] = {b, std::uint16_t(b + 1), std::uint16_t(b + 2),
                                      b, std::uint16_t(b + 2), std::uint16_t(b + 3)};
        std::copy(idx, idx + 6, quads.begin() + q * 6);
    }
    glGenBuffers(1, &quadIndexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quads.size() * 2), quads.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &dynamicBuffer_);
    // Room for a frame's worth of glyphs and particles; a larger batch grows it.
    dyn_.reserve(size_t(kInitialQuads) * 4);

    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = Texture::fromPixels("white", 1, 1, whitePixel);
    dot_ = makeDot();
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        reason = "OpenGL error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

// Needs the context current. render calls it first, so a texture replaced during a frame has its
// old name deleted at the start of the next one.
void GlRenderer::freeTrash() {
    if (!trash_->textures.empty()) {
        glDeleteTextures(GLsizei(trash_->textures.size()), trash_->textures.data());
        trash_->textures.clear();
    }
    if (!trash_->buffers.empty()) {
        glDeleteBuffers(GLsizei(trash_->buffers.size()), trash_->buffers.data());
        trash_->buffers.clear();
    }
}

// A new GPU texture from the prepared levels: all of them, or with `mipmaps` false only the
// first, filtered plainly. The picture's own pixels are let go once the GPU has them.
unsigned GlRenderer::upload(const Texture& t, PreparedTexture& p, bool mipmaps) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The filter first: a GL may size the texture's storage by it when level 0 arrives.
    const GLint minFilter = mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only the first level goes up without mipmaps: the others go first, before the GL holds
    // its copy of that one.
    if (!mipmaps && p.levels.size() > 1) p.levels.resize(1);
    const size_t levels = p.levels.size();
    useChannelOrder(p, limits_.bgra); // made ready for other limits: a swap, rarely needed
    const GLenum format = limits_.bgra ? GL_BGRA_EXT : GL_RGBA;
    for (size_t level = 0; level < levels; ++level) {
        const auto& l = p.levels[level];
        glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(format), l.width, l.height, 0, format,
                     GL_UNSIGNED_BYTE, l.rgba.data());
    }
    auto gt = std::make_shared<GlTexture>(id_, name, trash_);
    gt->minFilter = minFilter;
    gt->mipmapped = mipmaps || (p.levels.front().width == 1 && p.levels.front().height == 1);
    const auto& base = p.levels.front();
    gt->width = base.width;
    gt->height = base.height;
    if (t.hasAlpha()) {
        gt->bounds = p.bounds; // found as the levels were made
    } else {
        gt->bounds = {base.width, base.height, 0, base.width, 0, base.height, 0, base.height};
    }
    t.gpu = std::move(gt);
    t.releasePixels(); // the GPU has them now
    ++stats_.textureUploads;
    return name;
}

bool GlRenderer::streamUpload(const Texture& t) {
    int w = 0, h = 0;
    levelZeroSize(t.width, t.height, limits_, w, h);
    if (w != t.width || h != t.height || t.decoded()) return false; // resized, or its pixels are here
    constexpr int kStripRows = 32;
    std::vector<std::uint8_t> strip(size_t(kStripRows) * size_t(w) * 4);
    std::vector<RowAlpha> rows(static_cast<size_t>(h));
    const size_t rowBytes = size_t(w) * 4;
    const GLenum format = limits_.bgra ? GL_BGRA_EXT : GL_RGBA;
    // The GPU texture is made when the first row has come: a texture whose rows cannot be had
    // one by one (made in code, interlaced) makes none.
    GLuint name = 0;
    const auto make = [&] {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
    };
    // The file's rows come top first; the texture's row 0 is the bottom. A strip holds the file
    // rows [r0, r0 + n), which are the texture's rows [h - r0 - n, h - r0), bottom first.
    bool translucent = false;
    int r0 = 0, n = std::min(kStripRows, h);
    const bool whole = t.decodeRows([&](int r, std::uint8_t* px) {
        if (r < r0 || r >= r0 + n) return false;
        if (!name) make();
        const RowAlpha& alpha = rows[size_t(h - 1 - r)] = rowAlpha(w, px);
        translucent = translucent || !alpha.all;
        std::uint8_t* dst = strip.data() + size_t(n - 1 - (r - r0)) * rowBytes;
        std::memcpy(dst, px, rowBytes);
        premultiplyPixels(dst, size_t(w), limits_.bgra);
        if (r == r0 + n - 1) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, h - r0 - n, w, n, format, GL_UNSIGNED_BYTE, strip.data());
            r0 += n;
            n = std::min(kStripRows, h - r0);
        }
        return true;
    });
    if (!whole || r0 != h) {
        if (name) glDeleteTextures(1, &name);
        return false;
    }
    auto gt = std::make_shared<GlTexture>(id_, name, trash_);
    gt->minFilter = GL_LINEAR;
    gt->mipmapped = w == 1 && h == 1;
    gt->width = w;
    gt->height = h;
    t.learnAlpha(translucent);
    gt->bounds = translucent ? boundsOfRows(w, h, rows.data()) : PictureBounds{w, h, 0, w, 0, h, 0, h};
    t.gpu = std::move(gt);
    ++stats_.textureUploads;
    return true;
}

// These wait for the next frame alone: render drops what is left of them at its end. Those from
// offerPrepared stay until textureFor takes them. Both lists know a texture by its address.
void GlRenderer::prepareAhead(const Texture* t, PreparedTexture prepared) {
    if (t && !prepared.levels.empty()) ahead_.emplace_back(t, std::move(prepared));
}

void GlRenderer::offerPrepared(const Texture* t, PreparedTexture prepared) {
    if (t && !prepared.levels.empty() && !onGpu(t)) offered_.emplace_back(t, std::move(prepared));
}

std::size_t GlRenderer::offeredBytes() const {
    std::size_t n = 0;
    for (const auto& o : offered_)
        for (const auto& l : o.second.levels)
            n += l.rgba.size();
    return n;
}

// A null texture, one without a GPU object and one uploaded by another renderer give false alike.
bool GlRenderer::onGpu(const Texture* t) const {
    const auto* gt = t ? dynamic_cast<const GlTexture*>(t->gpu.get()) : nullptr;
    return gt && gt->context == id_;
}

void GlRenderer::dropPreparedAhead() {
    ahead_.clear();
    ahead_.shrink_to_fit();
}

GpuResource* GlRenderer::textureFor(const Texture* t, Wrap wrap, int finest, bool mipmaps) {
    if (!t) t = white_.get();
    auto* gt = dynamic_cast<GlTexture*>(t->gpu.get());
    if (gt && gt->context == id_ && gt->firstLevel <= finest && (gt->mipmapped || !mipmaps)) {
        glBindTexture(GL_TEXTURE_2D, gt->id);
    } else {
        // Not here yet, or without the levels this draw shows: the texture it had goes to
        // the trash with its old GPU object.
        PreparedTexture p;
        // Made ready ahead, if it has the levels this draw shows; taken either way, and fitted
        // to this draw: finer levels than it shows are left out, and one made without its
        // coarser levels (a picture prepared while off screen) gets them now where the draw
        // needs them. Halving costs a fraction of the decoding it saves.
        const auto take = [&](std::vector<std::pair<const Texture*, PreparedTexture>>& from) {
            const auto ready =
                std::find_if(from.begin(), from.end(), [t](const auto& a) { return a.first == t; });
            if (ready == from.end()) return;
            if (p.levels.empty() && ready->second.firstLevel <= finest) {
                p = std::move(ready->second);
                startAtLevel(p, finest);
                if (mipmaps) completeMipChain(p);
            }
            from.erase(ready);
        };
        take(ahead_);
        take(offered_);
        // Drawn at its full size without mipmaps, it goes up a strip of rows at a time;
        // otherwise it is decoded whole and made ready here.
        const bool streamed = p.levels.empty() && finest == 0 && !mipmaps && streamUpload(*t);
        if (!streamed) {
            if (p.levels.empty() && !prepareTexture(*t, limits_, p, finest, mipmaps))
                return textureFor(white_.get(), wrap); // nothing to show: white
            upload(*t, p, mipmaps);
        }
        gt = static_cast<GlTexture*>(t->gpu.get());
        gt->firstLevel = p.firstLevel;
    }
    const int w = static_cast<int>(wrap);
    if (gt->wrap != w) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                        wrap == Wrap::Sideways ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gt->wrap = w;
    }
    return gt;
}

// Acts on whatever texture is bound, so it must follow the textureFor call that returned this one.
// Turning mipmaps on for an upload with level 0 alone would make the texture incomplete, which is
// why textureFor is asked with the same need.
void GlRenderer::useMipmaps(GpuResource* texture, bool on) {
    auto* gt = static_cast<GlTexture*>(texture);
    const int filter = on ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    if (gt->minFilter == filter) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gt->minFilter = filter;
}

// Uploads a mesh the first time this renderer sees it and from then on just binds its buffers, so
// later changes to the vertices do not show while that GPU object stays. Sets position and UV
// alone; colour comes from the constant white attribute.
void GlRenderer::bindMesh(const Mesh& m, int& indexCount) {
    auto* gm = dynamic_cast<GlMesh*>(m.gpu.get());
    if (!gm || gm->context != id_) {
        GLuint b[2];
        glGenBuffers(2, b);
        glBindBuffer(GL_ARRAY_BUFFER, b[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 2), m.indices.data(),
                     GL_STATIC_DRAW);
        m.gpu = std::make_shared<GlMesh>(id_, b[0], b[1], int(m.indices.size()), trash_);
        gm = static_cast<GlMesh*>(m.gpu.get());
        ++stats_.meshUploads;
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ibo);
    }
    // An attribute pointer remembers the buffer bound when it is set, so these must be set again
    // after each change of buffer.
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(sizeof(Vec3)));
    indexCount = gm->count;
}

// Decides how a mesh will be drawn without drawing it: whether it shows, its mip level, tint and,
// for a unit quad, the screen rectangles to draw. Textures may be uploaded here. The plan points
// into the DrawList, which must outlive it.
GlRenderer::MeshPlan GlRenderer::planMesh(const MeshDraw& d, const Mat4& viewProj, bool blended) {
    MeshPlan plan;
    plan.draw = &d;
    plan.blended = blended;
    if (!meshMayShow(d, viewProj)) return plan; // wholly off screen: nothing drawn, nothing uploaded
    plan.shows = true;
    const Material& m = *d.material;
    const Texture* tex = m.mainTexture.get();
    plan.finest = finestLevelOfMesh(d, viewProj, viewport_, limits_);
    // Whether it needs mipmaps, judged first by the size it would be uploaded at, then by the
    // one it has (a finer upload kept from an earlier draw shows more texels per pixel).
    const bool mipmaps = meshNeedsMipmaps(d, viewProj, viewport_, limits_, plan.finest);
    auto* gt = static_cast<GlTexture*>(textureFor(tex, Wrap::Sideways, plan.finest, mipmaps));
    plan.rho = texelsPerPixel(d, viewProj, viewport_, {float(gt->width), float(gt->height)});
    // Written as a negated comparison so that infinity and NaN also ask for mipmaps.
    if (!(plan.rho <= kBilinearEnoughBelow) && !gt->mipmapped) {
        gt = static_cast<GlTexture*>(textureFor(tex, Wrap::Sideways, plan.finest, true));
        plan.rho = texelsPerPixel(d, viewProj, viewport_, {float(gt->width), float(gt->height)});
    }
    Vec4 c = m.color;
    // An opaque material's alpha is ignored; left in, it would darken the colour once multiplied
    // through.
    if (!m.transparent()) c.w = 1;
    plan.color = premultiplied(c);
    const bool white = plan.color == Vec4(1, 1, 1, 1);
    if (!isUnitQuad(*d.mesh)) return plan;
    QuadPiece pieces[3];
    int n = 1;
    if (blended)
        n = quadPieces(gt->bounds, m, plan.rho, white, pieces);
    else
        pieces[0] = {{0, 0}, {1, 1}, true}; // drawn without blending: all of it covers what lies behind
    plan.pieces = scissorPieces(pieces, n, viewProj * d.model, viewport_, plan.rects);
    return plan;
}

// Carries out a plan in one of three ways: as rectangles cut in geometry, as the whole mesh, or as
// the whole quad drawn once through the scissor for each rectangle. A piece count of 0 means
// nothing to draw, a negative one the whole mesh.
void GlRenderer::drawMesh(const MeshPlan& plan, const Mat4& viewProj) {
    if (!plan.shows || plan.pieces == 0) return;
    const MeshDraw& d = *plan.draw;
    const Material& m = *d.material;
    // Where the screen shows the texture at about its own size or larger, its mipmaps would
    // give level 0 anyway.
    const bool mipmaps = !(plan.rho <= kBilinearEnoughBelow);
    const Mat4 mvp = viewProj * d.model;
    // Cut into rectangles, each within one repeat of the texture, it is sampled clamped to its
    // edges: a software GL draws such rectangles of plain pictures on a fast path of its own.
    CutPlan cut;
    // Allowed only in frames without a depth test, because drawCut puts its corners at depth 0 and
    // not at the mesh's own.
    const bool rectangles = cutInGeometry_ && plan.pieces > 0 && cutPlan(plan, mvp, cut);
    auto* gt = static_cast<GlTexture*>(
        textureFor(m.mainTexture.get(), rectangles ? Wrap::Clamp : Wrap::Sideways, plan.finest, mipmaps));
    useMipmaps(gt, mipmaps);
    const Vec4& c = plan.color;
    const bool white = c == Vec4(1, 1, 1, 1);
    // Uniforms belong to the program in use, so the program is chosen before they are set.
    use(white ? plain_ : general_);
    if (!white) glUniform4f(current_->uColor, c.x, c.y, c.z, c.w);
    if (rectangles) {
        drawCut(plan, cut);
        return;
    }
    glUniformMatrix4fv(current_->uMatrix, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform4f(current_->uUVTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    int count = 0;
    bindMesh(*d.mesh, count);
    if (plan.pieces < 0) {
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
        return;
    }
    // The same triangles, each time through the scissor to a part of the screen: the pixels
    // drawn are the very ones the whole quad would give there.
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < plan.pieces; ++i) {
        const ScissorPiece& r = plan.rects[i];
        if (r.width <= 0 || r.height <= 0) continue; // covered by what comes after
        // An opaque part needs no blending, which spares reading the picture behind it. Blending
        // is switched back on afterwards, as the rest of the transparent pass counts on it.
        const bool unblended = plan.blended && r.opaque;
        glScissor(r.x, r.y, r.width, r.height);
        if (unblended) glDisable(GL_BLEND);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        if (unblended) glEnable(GL_BLEND);
        ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
}

// All or nothing: if one rectangle cannot be cut, drawMesh falls back to the scissor for the whole
// mesh and the counts gathered so far go unused. A covered rectangle counts as 0 quads, not as a
// failure.
bool GlRenderer::cutPlan(const MeshPlan& plan, const Mat4& mvp, CutPlan& out) const {
    const Material& m = *plan.draw->material;
    for (int i = 0; i < plan.pieces; ++i) {
        const ScissorPiece& r = plan.rects[i];
        out.counts[i] = 0;
        if (r.width <= 0 || r.height <= 0) continue; // covered by what comes after
        out.counts[i] = cutQuads(r, mvp, viewport_, m.mainTextureScale, m.mainTextureOffset, out.quads[i]);
        if (out.counts[i] < 0) return false;
    }
    return true;
}

// Uses the program, texture and tint drawMesh has just set. The white vertex colours are not read,
// since the colour array stays off while meshes are drawn.
void GlRenderer::drawCut(const MeshPlan& plan, const CutPlan& cut) {
    useScreenCoordinates();
    for (int i = 0; i < plan.pieces; ++i) {
        if (cut.counts[i] <= 0) continue;
        const bool unblended = plan.blended && plan.rects[i].opaque;
        if (unblended) glDisable(GL_BLEND);
        // One rectangle a draw, for the GL to see each as the rectangle it is.
        for (int k = 0; k < cut.counts[i]; ++k) {
            const CutQuad& q = cut.quads[i][k];
            dyn_.push_back({q.ndcMin.x, q.ndcMin.y, 0, q.uvAtMin.x, q.uvAtMin.y, 1, 1, 1, 1});
            dyn_.push_back({q.ndcMax.x, q.ndcMin.y, 0, q.uvAtMax.x, q.uvAtMin.y, 1, 1, 1, 1});
            dyn_.push_back({q.ndcMax.x, q.ndcMax.y, 0, q.uvAtMax.x, q.uvAtMax.y, 1, 1, 1, 1});
            dyn_.push_back({q.ndcMin.x, q.ndcMax.y, 0, q.uvAtMin.x, q.uvAtMax.y, 1, 1, 1, 1});
            flushDynamic();
        }
        if (unblended) glEnable(GL_BLEND);
    }
}

// Sets uniforms on the current program, so `use` must have been called before. Positions then pass
// straight through as -1..1 across the screen.
void GlRenderer::useScreenCoordinates() {
    static const Mat4 identity(1.0f);
    glUniformMatrix4fv(current_->uMatrix, 1, GL_FALSE, glm::value_ptr(identity));
    glUniform4f(current_->uUVTransform, 1, 1, 0, 0);
    useDynamicLayout();
}

// One quad over the whole screen, with the texture's corners on the screen's. The caller turns
// blending and the depth test off first, so the copy replaces what was there.
void GlRenderer::copyToScreen(unsigned texture) {
    use(plain_);
    useScreenCoordinates();
    glBindTexture(GL_TEXTURE_2D, texture);
    dyn_.push_back({-1, -1, 0, 0, 0, 1, 1, 1, 1});
    dyn_.push_back({1, -1, 0, 1, 0, 1, 1, 1, 1});
    dyn_.push_back({1, 1, 0, 1, 1, 1, 1, 1, 1});
    dyn_.push_back({-1, 1, 0, 0, 1, 1, 1, 1, 1});
    flushDynamic();
}

// Walks the plans from the nearest to the farthest, so that covers_ holds opaque rectangles of
// nearer meshes when a mesh is trimmed. This holds only where draw order is depth order. Meshes
// drawn whole are neither trimmed nor counted as cover.
void GlRenderer::leaveOutCovered() {
    covers_.clear();
    for (auto p = plans_.rbegin(); p != plans_.rend(); ++p) {
        if (!p->shows || p->pieces <= 0) continue;
        for (int i = 0; i < p->pieces; ++i)
            trimCovered(p->rects[i], covers_);
        // Added in a loop of its own, after the trimming, so that pieces of one mesh do not trim
        // each other.
        for (int i = 0; i < p->pieces; ++i)
            if (p->rects[i].opaque && p->rects[i].innerX0 < p->rects[i].innerX1)
                covers_.push_back(p->rects[i]);
    }
}

// Skips the GL call when the program is already in use, which works only while programs are
// changed through here during a frame.
void GlRenderer::use(const Program& p) {
    if (current_ == &p) return;
    glUseProgram(p.id);
    current_ = &p;
}

// Nine floats a vertex: position at byte 0, UV at 12 and colour at 20. The quad index buffer bound
// here is the one flushDynamic draws with.
void GlRenderer::useDynamicLayout() {
    glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(DynVertex), nullptr);
    glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                          reinterpret_cast<const void*>(5 * sizeof(float)));
}

// Draws the waiting quads with the program, texture and index buffer bound at this moment, so it
// must run before any of them changes. 8 vertices make 12 indices. An empty batch costs no draw
// call.
void GlRenderer::flushDynamic() {
    if (dyn_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dyn_.size() * sizeof(DynVertex)), dyn_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(dyn_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    dyn_.clear();
}

void GlRenderer::drawParticles(const ParticleSystem& ps, const DrawList& list, const Mat4& viewProj) {
    use(general_);
    glUniformMatrix4fv(current_->uMatrix, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform4f(current_->uUVTransform, 1, 1, 0, 0);
    glUniform4f(current_->uColor, 1, 1, 1, 1);
    glEnableVertexAttribArray(kColor);
    useDynamicLayout();
    useMipmaps(textureFor(ps.texture ? ps.texture.get() : dot_.get(), Wrap::Clamp), true);
    const Vec3 right = list.view.right, up = list.view.up;
    for (const auto& p : ps.particles()) {
        const float h = ps.sizeOf(p) * 0.5f;
        // Leaves out particles of zero or negative size, and NaN as well.
        if (!(h > 0)) continue;
        const Vec4 c = premultiplied(ps.colorOf(p));
        const float a = glm::radians(ps.angleOf(p));
        // The view's right and up axes turned by the particle's angle and scaled to half its size,
        // so each quad faces the camera: at 90 degrees, r points up and u points left.
        const Vec3 r = (right * std::cos(a) + up * std::sin(a)) * h;
        const Vec3 u = (up * std::cos(a) - right * std::sin(a)) * h;
        const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                 p.position - r + u};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k)
            dyn_.push_back(
                {corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1], c.x, c.y, c.z, c.w});
        // Checked after each whole quad, so a batch fills up at exactly 32768 vertices and never
        // outgrows the index buffer.
        if (dyn_.size() >= size_t(kMaxQuads) * 4) flushDynamic();
    }
    flushDynamic();
    // Meshes carry no colours, so the array goes off again and the constant attribute returns to
    // white.
    glDisableVertexAttribArray(kColor);
    glVertexAttrib4f(kColor, 1, 1, 1, 1);
}

void GlRenderer::drawUI(const DrawList& list, int width, int height) {
    if (list.ui.empty()) return;
    // UI coordinates are pixels, with the origin at the bottom left and y going up.
    const Mat4 ortho = glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
    use(general_);
    glUniformMatrix4fv(current_->uMatrix, 1, GL_FALSE, glm::value_ptr(ortho));
    glUniform4f(current_->uUVTransform, 1, 1, 0, 0);
    glUniform4f(current_->uColor, 1, 1, 1, 1);
    glEnableVertexAttribArray(kColor);
    useDynamicLayout();

    const Texture* bound = nullptr;
    int boundLevel = 0;
    auto quad = [&](const Texture* tex, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Vec4& c,
                    int finest = 0) {
        // Quads gather while the texture stays the same. A finer level than the bound one also
        // breaks the batch, as it may need a new upload, while a coarser one is already there. The
        // flush comes first, because textureFor rebinds and the waiting quads would be drawn with
        // the wrong picture.
        if (tex != bound || finest < boundLevel || dyn_.size() >= size_t(kMaxQuads) * 4) {
            flushDynamic();
            useMipmaps(textureFor(tex, Wrap::Clamp, finest), true);
            bound = tex;
            boundLevel = finest;
        }
        dyn_.push_back({min.x, min.y, 0, uvMin.x, uvMin.y, c.x, c.y, c.z, c.w});
        dyn_.push_back({max.x, min.y, 0, uvMax.x, uvMin.y, c.x, c.y, c.z, c.w});
        dyn_.push_back({max.x, max.y, 0, uvMax.x, uvMax.y, c.x, c.y, c.z, c.w});
        dyn_.push_back({min.x, max.y, 0, uvMin.x, uvMax.y, c.x, c.y, c.z, c.w});
    };
    for (const UIDraw& d : list.ui) {
        const Vec4 c = premultiplied(d.color);
        if (d.kind == UIDraw::Kind::Image) {
            // An image without a texture becomes a plain rectangle in its colour.
            const Texture* tex = d.texture ? d.texture : white_.get();
            quad(tex, d.rect.min, d.rect.max, {0, 0}, {1, 1}, c,
                 finestLevelOfRect(*tex, d.rect.max - d.rect.min, limits_));
        } else if (font_ && d.text) {
            glyphs_.clear();
            font_->layout(d.text->text, d.text->fontSize * d.scale, d.rect, d.text->alignment, glyphs_);
            for (const GlyphQuad& g : glyphs_)
                quad(font_->atlas().get(), g.min, g.max, g.uvMin, g.uvMax, c);
        }
    }
    flushDynamic();
    glDisableVertexAttribArray(kColor);
    glVertexAttrib4f(kColor, 1, 1, 1, 1);
}

void GlRenderer::render(const DrawList& list, int width, int height) {
    if (!general_.id) return;
    freeTrash();
    stats_.drawCalls = 0;
    width = std::max(width, 1);
    height = std::max(height, 1);
    viewport_ = {float(width), float(height)};
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);

    current_ = nullptr;
    use(general_);
    glActiveTexture(GL_TEXTURE0);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kUV);
    glDisableVertexAttribArray(kColor);
    glVertexAttrib4f(kColor, 1, 1, 1, 1);

    const Mat4 viewProj = list.view.projection * list.view.view;
    plans_.clear();
    for (const MeshDraw& d : list.opaque)
        plans_.push_back(planMesh(d, viewProj, false));
    for (const TransparentDraw& t : list.transparent)
        if (!t.particles && t.mesh >= 0 && size_t(t.mesh) < list.transparentMeshes.size())
            plans_.push_back(planMesh(list.transparentMeshes[size_t(t.mesh)], viewProj, true));
    // The layers of this game lie one behind the other, and the list draws them far to near:
    // where that order alone gives the picture, the depth test is left out, and what a layer's
    // opaque band covers is not drawn in the layers behind it. Otherwise, on a screen without
    // a depth buffer, the frame's meshes go through a target that has one.
    const bool ordered = drawOrderSuffices(list);
    bool detour = false;
    GLint screen = 0;
    if (!ordered) {
        GLint depthBits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        if (depthBits == 0) {
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
            detour = depthTarget_.bind(width, height);
            if (detour)
                ++stats_.depthDetours;
            else
                glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen)); // drawn in order, then
        }
    }
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    const Vec4& clear = list.view.clearColor;
    glClearColor(clear.x, clear.y, clear.z, clear.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (ordered) {
        glDisable(GL_DEPTH_TEST);
        leaveOutCovered();
    } else {
        glEnable(GL_DEPTH_TEST);
    }
    cutInGeometry_ = ordered;
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    size_t next = 0;
    for (size_t i = 0; i < list.opaque.size(); ++i)
        drawMesh(plans_[next++], viewProj);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const TransparentDraw& t : list.transparent) {
        if (t.particles)
            drawParticles(*t.particles, list, viewProj);
        else if (t.mesh >= 0 && size_t(t.mesh) < list.transparentMeshes.size())
            drawMesh(plans_[next++], viewProj);
    }

    glDisable(GL_DEPTH_TEST);
    if (detour) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
        glDisable(GL_BLEND);
        copyToScreen(depthTarget_.colour());
        glEnable(GL_BLEND);
    }
    drawUI(list, width, height);
    glDepthMask(GL_TRUE);
    if (!ahead_.empty()) dropPreparedAhead();
    // The depth target is a screen's worth of colour and of depth (7 MiB at 1280 x 720): kept
    // through a run of frames that need it, let go once they have not for a while.
    framesWithoutDetour_ = detour ? 0 : framesWithoutDetour_ + 1;
    if (framesWithoutDetour_ == kDepthTargetKeptFrames) depthTarget_.release();
    stats_.depthTargetHeld = depthTarget_.colour() != 0;
}

} // namespace platform::gles
