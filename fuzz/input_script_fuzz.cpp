// Input scripts: any text parses or stops with a FILE:LINE: error; a script that parses plays
// for a few seconds into a small world (a camera, an object to aim at) without a crash.
#include "tools/input_script.h"

#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/world.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tools::InputScript script;
    try {
        script = tools::InputScript::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                           "fuzz.input");
    } catch (const tools::ScriptError&) {
        return 0;
    }
    platform::World world;
    platform::World::Current scope(world);
    world.log().setEcho(nullptr);
    auto& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 0, -8});
    camera.addComponent<platform::Camera>();
    world.createObject("a").transform().setPosition({1, 2, 0});
    world.begin();
    if (script.checkTargets(world)) return 0;
    tools::InputScriptPlayer player(script, 60);
    try {
        for (int frame = 0; frame < 300 && !player.finished(); ++frame) {
            player.feed(world);
            world.step(1 / 60.0f);
        }
    } catch (const tools::ScriptError&) {
    }
    return 0;
}
