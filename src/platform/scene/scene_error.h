// A scene file that cannot be loaded: where (file, line, column) and what.
//
//   catch (const SceneError& e) { std::fprintf(stderr, "%s\n", e.what()); }   // "a.json:3:14: ..."
#pragma once

#include "platform/scene/source_map.h"

#include <stdexcept>
#include <string>

namespace platform {

struct SceneError : std::runtime_error {
    SceneError(std::string file, Position position, std::string message);

    std::string file;
    Position position; // {0, 0}: the file as a whole
    std::string message;
};

} // namespace platform
