/*
 * Makes the readable names and log lines that tell what is missing, and finds objects by name or
 * by a slash-separated path. A failed lookup returns a null reference together with a description
 * of what was sought.
 */
#include "platform/ref.h"

#include "platform/game_object.h"
#include "platform/world.h"

#include <cstdlib>
#include <cxxabi.h>

namespace platform {

namespace detail {

std::string typeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc, so the caller frees the buffer, after name has copied
    // it; free accepts null.
    std::free(demangled);
    constexpr std::string_view engine = "platform::";
    if (name.starts_with(engine)) name.erase(0, engine.size());
    return name == "GameObject" ? "object" : name;
}

std::string quotedName(const GameObject& object) {
    std::string q;
    q.reserve(object.name().size() + 2);
    q += '"';
    q += object.name();
    q += '"';
    return q;
}

// Cuts down a compiler's function signature: one ending in "[M = &Door::open]" gives "open". The
// tail is cut before the last "::" is sought, so that a qualified name in a later template
// argument is not taken instead. An empty result becomes "call".
std::string memberNameOf(std::string_view signature) {
    // GCC and Clang spell the template argument as "M = &Class::method" inside the brackets.
    std::string_view s = signature;
    if (const auto at = s.find("M = "); at != std::string_view::npos) s = s.substr(at + 4);
    if (const auto end = s.find_first_of(";]"); end != std::string_view::npos) s = s.substr(0, end);
    if (const auto colons = s.rfind("::"); colons != std::string_view::npos) s = s.substr(colons + 2);
    while (!s.empty() && (s.front() == '&' || s.front() == ' '))
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s.empty() ? std::string_view("call") : s);
}

// Descends one level per path part: "a/b" looks for a under parent, then b under a. The first part
// not found ends the walk with null.
GameObject* findChild(const GameObject& parent, std::string_view path) {
    const GameObject* at = &parent;
    while (at) {
        const auto cut = path.find('/');
        at = at->findChild(path.substr(0, cut));
        if (cut == std::string_view::npos) break;
        path.remove_prefix(cut + 1);
    }
    return const_cast<GameObject*>(at);
}

} // namespace detail

void logMissing(std::string_view what, std::string_view action) {
    std::string line;
    line.reserve(what.size() + action.size() + 12);
    line += "missing ";
    line += what;
    if (!action.empty()) {
        line += " (";
        line += action;
        line += ')';
    }
    log(line);
}

Ref<GameObject> lookup(World& world, std::string_view name) {
    if (GameObject* o = world.find(name)) return o;
    std::string what = "object \"";
    what += name;
    what += '"';
    // For the name Door the description reads: object "Door".
    return {nullptr, std::move(what)};
}

} // namespace platform
