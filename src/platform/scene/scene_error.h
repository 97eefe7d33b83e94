// A scene file that cannot be loaded: where (file, line, column) and what.
//
//   catch (const SceneError& e) { std::fprintf(stderr, "%s\n", e.what()); }   // "a.json:3:14: ..."
#pragma once

#include "platform/scene/source_map.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

struct SceneError : std::runtime_error {
    SceneError(std::string file, Position position, std::string message);

    std::string file;
    Position position; // {0, 0}: the file as a whole
    std::string message;
};

// A name as messages show it: in double quotes. (Built by appending: GCC 12 warns falsely
// about `"\"" + s + "\""` with -Wrestrict.)
inline std::string inQuotes(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q += '"';
    q += s;
    q += '"';
    return q;
}

} // namespace platform
