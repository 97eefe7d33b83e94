// Trainspin: start the game. The desktop backend (window, sound card, offscreen pictures)
// joins the app here, so that nothing else depends on it.
#include "app/app.h"
#include "app/memory_policy.h"

#include "platform/backend/sdl/desktop_driver.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/input/input.h"
#include "platform/world.h"

#include <cstdio>

namespace {

int playInWindow(platform::World& world, const app::WindowRun& run) {
    platform::sdl::DesktopOptions options;
    if (run.size) {
        options.width = run.size->first;
        options.height = run.size->second;
    }
    options.fullscreen = run.fullscreen;
    options.title = "Trainspin";
    if (auto icon = world.assets().resolve("icon/trainspin", {".png"})) options.icon = *icon;
    platform::sdl::DesktopDriver desktop(world, options);
    std::string why;
    const bool opened = desktop.open(&why, run.load);
    if (!desktop.loaded()) return 0; // the app tells why
    if (!opened) {
        std::fprintf(stderr, "trainspin: no window: %s\n", why.c_str());
        return app::Backends::kNoWindow;
    }
    const platform::FrameHooks hooks{.beforeStep = run.perFrame, .overlay = run.overlay, .afterFrame = {}};
    while (desktop.frame(hooks))
        if (run.until && world.time().time + 1e-9 >= *run.until) break;
    desktop.shutdown();
    return 0;
}

class OffscreenShots : public app::ShotTaker {
  public:
    OffscreenShots() = default;
    bool init(std::string& why) { return renderer_.init(&why); }
    // At the screen's size when the picture is taken: an input script may turn the screen.
    bool shoot(platform::World& world, const std::string& file, std::string& error) override {
        const platform::Input& input = world.input();
        return renderer_.renderToPng(world, file, input.screenWidth(), input.screenHeight(), &error);
    }

  private:
    platform::sdl::OffscreenRenderer renderer_;
};

} // namespace

int main(int argc, char** argv) {
    app::applyMemoryPolicy();
    app::Backends backends;
    backends.window = playInWindow;
    backends.loadsWhileOpening = true;
    backends.offscreen = [](int, int, std::string& why) -> std::unique_ptr<app::ShotTaker> {
        auto shots = std::make_unique<OffscreenShots>();
        if (!shots->init(why)) return nullptr;
        return shots;
    };
    return app::run(argc, argv, backends);
}
