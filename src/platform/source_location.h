// std::source_location, or where the standard library lacks it (the browser build's libc++) a
// stand-in with the one thing the engine reads: the name of the function it was made in, as
// the compiler's __builtin_FUNCTION gives it (the bare name, without class or arguments).
//
//   void f(platform::source_location where = platform::source_location::current());
#pragma once

// The header alone is not enough: clang before 15 finds libstdc++'s <source_location> but
// not the builtin that its class needs, and the header then declares nothing.
#include <version>
#if __has_include(<source_location>)
#include <source_location>
#endif
#if defined(__cpp_lib_source_location)
namespace platform {
using source_location = std::source_location;
} // namespace platform
#else
namespace platform {
class source_location {
  public:
    static constexpr source_location current(const char* function = __builtin_FUNCTION()) noexcept {
        return source_location(function);
    }
    constexpr const char* function_name() const noexcept { return function_; }

  private:
    constexpr explicit source_location(const char* function) noexcept : function_(function) {}
    const char* function_;
};
} // namespace platform
#endif
