#include "platform/routine.h"

namespace platform {

std::string Routine::nameOf(std::string_view signature) {
    // A lambda inside a method: "Director::parent()::<lambda()>" reads "parent::lambda".
    if (const auto lambda = signature.find("::<lambda"); lambda != std::string_view::npos)
        return nameOf(signature.substr(0, lambda)) + "::lambda";
    // Where the compiler gives the bare name only (clang before 15), a lambda is "operator()".
    if (signature == "operator()") return "lambda";
    std::string_view s = signature.substr(0, signature.find('('));
    if (const auto space = s.rfind(' '); space != std::string_view::npos) s.remove_prefix(space + 1);
    if (const auto colons = s.rfind("::"); colons != std::string_view::npos) s.remove_prefix(colons + 2);
    return std::string(s.empty() ? std::string_view("routine") : s);
}

} // namespace platform
