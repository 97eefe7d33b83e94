// The game's frame beside a floor that draws the same layers with bare OpenGL ES calls, on the
// packaged start screen and on the wheel scene (the wheel at rest beside the conductor, 17.5 s
// into the demo), at 1280 x 720 on the offscreen framebuffer, each frame waited for.
//
// The floor is what a plain program would draw for the same picture: every layer of the
// game's draw list at that moment, mesh or interface image, in the list's order, as its own
// triangles with its own picture (uploaded whole, premultiplied, with mipmaps), its colour,
// and blending where the layer is translucent; one program, no depth test (the list draws far
// to near), a picture sampled plainly where it is drawn at about its size or larger and from
// its mipmaps where smaller, as the game does. Nothing of the game runs in its frames: no world
// step, no draw list, no renderer. The game's frame does all of that.
//
// Target: the game's frame at most 1.3 x its floor, on two cores and on all of them:
//   taskset -c 0,1 build/trainspin_bench --benchmark_filter='Floor|GameFrameAt'
//   build/trainspin_bench --benchmark_filter='Floor|GameFrameAt'
// The floor's counter `differs` is the share of pixels whose colour is more than 8 of 255
// away from the game's picture of the same moment (0 when the floor draws the game's picture).
#include "platform/backend/gles/drawn_scale.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/render/view.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"
#include "tools/input_script.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::Mat4;
using platform::Vec2;
using platform::Vec4;

const fs::path kSource = TRAINSPIN_SOURCE_DIR;
const fs::path kAssets = fs::path(TRAINSPIN_BINARY_DIR) / "assets";
constexpr int kWidth = 1280, kHeight = 720;

// The packaged scene, played with the demo's input up to `seconds` of game time.
struct Scene {
    std::unique_ptr<platform::World> world;
    tools::InputScript script;
};

Scene sceneAt(double seconds) {
    Scene s;
    s.world = std::make_unique<platform::World>();
    platform::World& w = *s.world;
    platform::World::Current scope(w);
    w.log().setEcho(nullptr);
    w.assets().setRoot(kAssets);
    w.input().setScreenSize(kWidth, kHeight);
    platform::loadScene(w, kSource / "content/scene/trainspin.json");
    s.script = tools::InputScript::load((kSource / "content/scene/demo.input").string());
    w.random().seed(s.script.seed.value_or(1)); // as a headless run of the demo
    w.begin();
    tools::InputScriptPlayer player(s.script, 60);
    for (long frame = 0; double(frame) / 60 < seconds; ++frame) {
        player.feed(w);
        w.step(1 / 60.f);
    }
    return s;
}

const char* kVertex = R"(
attribute vec3 aPosition;
attribute vec2 aUV;
uniform mat4 uMatrix;
uniform vec4 uUV;
varying vec2 vUV;
void main() {
    vUV = aUV * uUV.xy + uUV.zw;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";
const char* kFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 uColor;
varying vec2 vUV;
void main() {
    gl_FragColor = texture2D(uTexture, vUV) * uColor;
}
)";

GLuint program() {
    auto shader = [](GLenum kind, const char* src) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    GLuint vs = shader(GL_VERTEX_SHADER, kVertex), fs = shader(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, 0, "aPosition");
    glBindAttribLocation(p, 1, "aUV");
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    return ok ? p : 0;
}

// The layers of one draw list as bare GL objects and the calls that draw them.
class LayerFloor {
  public:
    bool build(const platform::DrawList& list) {
        program_ = program();
        if (!program_) return false;
        glUseProgram(program_);
        glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
        uMatrix_ = glGetUniformLocation(program_, "uMatrix");
        uUV_ = glGetUniformLocation(program_, "uUV");
        uColor_ = glGetUniformLocation(program_, "uColor");
        clear_ = list.view.clearColor;
        const Mat4 viewProj = list.view.projection * list.view.view;
        for (const auto& d : list.opaque)
            addMesh(d, viewProj, false);
        for (const auto& t : list.transparent) {
            if (t.particles)
                ++particleSystems_;
            else if (t.mesh >= 0)
                addMesh(list.transparentMeshes[size_t(t.mesh)], viewProj, true);
        }
        const Mat4 ortho = glm::ortho(0.0f, float(kWidth), 0.0f, float(kHeight), -1.0f, 1.0f);
        for (const auto& u : list.ui) {
            if (u.kind != platform::UIDraw::Kind::Image) {
                ++texts_;
                continue;
            }
            const Vec2 a = u.rect.min, b = u.rect.max;
            const std::vector<platform::Vertex> quad = {{{a.x, a.y, 0}, {0, 0}},
                                                        {{b.x, a.y, 0}, {1, 0}},
                                                        {{b.x, b.y, 0}, {1, 1}},
                                                        {{a.x, b.y, 0}, {0, 1}}};
            const std::vector<std::uint16_t> idx = {0, 1, 2, 0, 2, 3};
            Layer l;
            l.matrix = ortho;
            l.color = premultiplied(u.color);
            l.blended = true;
            l.texture = textureOf(u.texture);
            const float rho = u.texture ? std::max(float(u.texture->width) / (b.x - a.x),
                                                   float(u.texture->height) / (b.y - a.y))
                                        : 0;
            l.mipmaps = !(rho <= platform::gles::kBilinearEnoughBelow);
            l.repeat = false;
            upload(l, quad, idx);
            layers_.push_back(l);
        }
        glGenTextures(1, &target_);
        glBindTexture(GL_TEXTURE_2D, target_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
               glGetError() == GL_NO_ERROR;
    }

    void draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(program_);
        glClearColor(clear_.x, clear_.y, clear_.z, clear_.w);
        glClear(GL_COLOR_BUFFER_BIT);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        for (const Layer& l : layers_) {
            if (l.blended)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            glBindTexture(GL_TEXTURE_2D, l.texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            l.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, l.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
            glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, glm::value_ptr(l.matrix));
            glUniform4f(uUV_, l.uvScale.x, l.uvScale.y, l.uvOffset.x, l.uvOffset.y);
            glUniform4f(uColor_, l.color.x, l.color.y, l.color.z, l.color.w);
            glBindBuffer(GL_ARRAY_BUFFER, l.vertices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, l.indices);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(platform::Vertex), nullptr);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(platform::Vertex),
                                  reinterpret_cast<const void*>(sizeof(platform::Vec3)));
            glDrawElements(GL_TRIANGLES, l.count, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }

    std::vector<std::uint8_t> pixels() {
        std::vector<std::uint8_t> px(size_t(kWidth) * kHeight * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    int layers() const { return int(layers_.size()); }
    int particleSystems() const { return particleSystems_; }
    int texts() const { return texts_; }

  private:
    struct Layer {
        Mat4 matrix{1.0f};
        Vec2 uvScale{1, 1}, uvOffset{0, 0};
        Vec4 color{1, 1, 1, 1};
        bool blended = false, mipmaps = true, repeat = true;
        GLuint texture = 0, vertices = 0, indices = 0;
        GLsizei count = 0;
    };

    static Vec4 premultiplied(const Vec4& c) {
        const float a = std::clamp(c.w, 0.0f, 1.0f);
        return {c.x * a, c.y * a, c.z * a, a};
    }

    void addMesh(const platform::MeshDraw& d, const Mat4& viewProj, bool blended) {
        const platform::Material& m = *d.material;
        const platform::Texture* t = m.mainTexture.get();
        Layer l;
        l.matrix = viewProj * d.model;
        l.uvScale = m.mainTextureScale;
        l.uvOffset = m.mainTextureOffset;
        Vec4 c = m.color;
        if (!m.transparent()) c.w = 1;
        l.color = premultiplied(c);
        l.blended = blended;
        l.texture = textureOf(t);
        const float rho = t ? platform::gles::texelsPerPixel(d, viewProj, {float(kWidth), float(kHeight)},
                                                             {float(t->width), float(t->height)})
                            : 0;
        l.mipmaps = !(rho <= platform::gles::kBilinearEnoughBelow);
        upload(l, d.mesh->vertices, d.mesh->indices);
        layers_.push_back(l);
    }

    static void upload(Layer& l, const std::vector<platform::Vertex>& v,
                       const std::vector<std::uint16_t>& i) {
        GLuint b[2];
        glGenBuffers(2, b);
        glBindBuffer(GL_ARRAY_BUFFER, b[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(platform::Vertex)), v.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(i.size() * 2), i.data(), GL_STATIC_DRAW);
        l.vertices = b[0];
        l.indices = b[1];
        l.count = GLsizei(i.size());
    }

    // The picture whole, premultiplied, with its mipmaps; white without one.
    GLuint textureOf(const platform::Texture* t) {
        if (auto hit = textures_.find(t); hit != textures_.end()) return hit->second;
        std::vector<std::uint8_t> px = {255, 255, 255, 255};
        int w = 1, h = 1;
        if (t && !t->pixels().empty()) {
            px = t->pixels();
            w = t->width;
            h = t->height;
        }
        for (size_t k = 0; k + 3 < px.size(); k += 4)
            for (size_t c = 0; c < 3; ++c)
                px[k + c] = std::uint8_t((px[k + c] * unsigned(px[k + 3]) + 127) / 255);
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        textures_[t] = name;
        return name;
    }

    GLuint program_ = 0, framebuffer_ = 0, target_ = 0;
    GLint uMatrix_ = -1, uUV_ = -1, uColor_ = -1;
    Vec4 clear_{0, 0, 0, 1};
    std::vector<Layer> layers_;
    std::map<const platform::Texture*, GLuint> textures_;
    int particleSystems_ = 0, texts_ = 0;
};

double shareDiffering(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 1;
    size_t differing = 0;
    for (size_t k = 0; k + 3 < a.size(); k += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[k + c]) - int(b[k + c])) > 8) {
                ++differing;
                break;
            }
    return double(differing) / double(a.size() / 4);
}

void floorFrame(benchmark::State& state, double seconds) {
    Scene scene = sceneAt(seconds);
    platform::World::Current scope(*scene.world);
    platform::sdl::OffscreenRenderer shots; // for its GL context, and the game's picture
    std::string why;
    std::vector<std::uint8_t> game;
    if (!shots.init(&why) || !shots.renderToPixels(*scene.world, kWidth, kHeight, game, &why)) {
        state.SkipWithError(("no OpenGL ES: " + why).c_str());
        return;
    }
    const platform::DrawList list = platform::buildDrawList(
        *scene.world, platform::mainView(*scene.world, {float(kWidth), float(kHeight)}));
    LayerFloor floor;
    if (!floor.build(list)) {
        state.SkipWithError("the floor's GL objects could not be made");
        return;
    }
    floor.draw(); // the first frame compiles the GL's own code for these states
    for (auto _ : state)
        floor.draw();
    state.counters["layers"] = floor.layers();
    state.counters["particleSystems"] = floor.particleSystems();
    state.counters["texts"] = floor.texts();
    state.counters["differs"] = shareDiffering(floor.pixels(), game);
}

void gameFrame(benchmark::State& state, double seconds) {
    Scene scene = sceneAt(seconds);
    platform::World::Current scope(*scene.world);
    platform::sdl::OffscreenRenderer shots;
    std::string why;
    if (!shots.init(&why) || !shots.render(*scene.world, kWidth, kHeight, &why)) {
        state.SkipWithError(("no OpenGL ES: " + why).c_str());
        return;
    }
    // Frames after the first (which uploads the pictures); no more input, so the scene stays
    // where it is: the start screen waits for its button, the wheel for a swipe.
    for (auto _ : state) {
        scene.world->step(1 / 60.f);
        if (!shots.render(*scene.world, kWidth, kHeight, &why)) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    state.counters["drawCalls"] = shots.renderer()->stats().drawCalls;
}

constexpr double kStartScreen = 0.5, kWheel = 17.5;

void BM_FloorStartScreen(benchmark::State& state) {
    floorFrame(state, kStartScreen);
}
void BM_GameFrameAtStartScreen(benchmark::State& state) {
    gameFrame(state, kStartScreen);
}
void BM_FloorWheel(benchmark::State& state) {
    floorFrame(state, kWheel);
}
void BM_GameFrameAtWheel(benchmark::State& state) {
    gameFrame(state, kWheel);
}
// Each game frame right after its floor, in one run.
BENCHMARK(BM_FloorStartScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_GameFrameAtStartScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_FloorWheel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_GameFrameAtWheel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
