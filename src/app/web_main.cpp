// Trainspin in a web page: the browser backend joins the app here. The page (web/loader.js)
// has put the first assets and the stored settings into the in-memory file system and passes
// the query's options (?trace=1, ?seed=N, ?input=FILE) as command-line words.
#include "app/app.h"

#include "tools/input_script.h"

#include "audio/soundHandlerConductor.h"
#include "localisation/languageManager.h"
#include "platform/backend/web/browser_driver.h"
#include "platform/backend/web/browser_page.h"
#include "platform/backend/web/language_list.h"
#include "platform/input/input.h"
#include "platform/scene/scene_error.h"
#include "platform/world.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Where the page puts what it fetched and what it keeps.
constexpr const char* kAssets = "/assets";
constexpr const char* kSettings = "/settings/settings.ini";
// The exit status when the page cannot show the game.
constexpr int kCannotStart = 3;

// The folder of the chosen language's voice lines ("audio/ENG/"), from the game's own table.
std::string voiceFolder() {
    const std::string line = soundHandlerConductor::assetPath(languageManager::getCurrentLanguage(),
                                                              soundHandlerConductor::EWelcome);
    return line.substr(0, line.rfind('/') + 1);
}

int playInPage(platform::World& world, const app::WindowRun& run) {
    static platform::web::BrowserDriver page(
        world, {.fixedFps = run.fixedFps.value_or(0), .replaySound = run.replaySound});
    std::string why;
    if (!page.open(&why)) {
        // Not kNoWindow: a page has no headless game to fall back on, nor a command line to
        // suggest one; the page tells the player.
        platform::web::pageFailed(why);
        return kCannotStart;
    }
    // Files not in the page yet: the page fetches their group (a language's voice lines, the
    // font) once the game shows. A change of language fetches that language's lines at once,
    // before the conductor needs them.
    world.assets().setMissHandler(
        [](std::string_view path) { platform::web::requestAsset(std::string(path)); });
    std::string voice;
    platform::web::BrowserDriver::Hooks hooks;
    hooks.beforeStep = [&world, run, voice](float dt) mutable {
        if (world.begun()) {
            std::string now = voiceFolder();
            if (now != voice) platform::web::requestAsset(voice = now);
        }
        if (run.perFrame) run.perFrame(dt);
    };
    hooks.overlay = run.overlay;
    page.run(std::move(hooks));
}

} // namespace

// For the page's tests and for looking around in the browser's console: where an object of the
// scene shows, in CSS pixels from the page's top-left corner ("x,y"), or "" when it is not
// there. Module.ccall('trainspin_where', 'string', ['string'], ['button_start_inside'])
extern "C" EMSCRIPTEN_KEEPALIVE const char* trainspin_where(const char* name) {
    static std::string answer;
    answer.clear();
    platform::World* world = platform::World::current();
    const platform::GameObject* object = world && name ? world->findAny(name) : nullptr;
    if (!object) return answer.c_str();
    if (auto at = tools::screenPositionOf(*world, *object)) {
        const platform::Input& input = world->input();
        const double ratio = platform::web::BrowserDriver::pixelRatio();
        answer = std::to_string(at->x / ratio) + "," + std::to_string((input.screenHeight() - at->y) / ratio);
    }
    return answer.c_str();
}

// The message of an error the game threw (this build catches none): the page passes the
// thrown object and its type. Scene and input-script errors say what is wrong and where; any
// other thrown thing gets "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* trainspin_error_message(const void* thrown,
                                                                    const std::type_info* type) {
    if (!thrown || !type) return "";
    if (*type == typeid(tools::ScriptError)) return static_cast<const tools::ScriptError*>(thrown)->what();
    if (*type == typeid(platform::SceneError))
        return static_cast<const platform::SceneError*>(thrown)->what();
    return "";
}

int main(int argc, char** argv) {
    // The frame loop leaves app::run by a JavaScript exception and keeps its stack frame (the
    // world lives there). Any function between here and app::run that would clean up on the
    // way out (a local with a destructor) would also reset the stack above that frame, and the
    // next frames would write over the world. Hence nothing here but statics.
    static std::vector<std::string> args;
    static app::Backends backends;
    args.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    args.insert(args.end(), {"--assets", kAssets, "--settings", kSettings, "--device-language",
                             platform::web::preferredLanguageCode(platform::web::browserLanguages())});
    backends.window = playInPage;
    backends.fixedStepReplays = true;
    static const std::filesystem::path program = "/trainspin";
    return app::run(args, program, backends);
}
