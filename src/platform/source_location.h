// std::source_location, or where the standard library lacks it (the browser build's libc++) a
// stand-in with what the engine reads: the file, the line and the name of the function it was
// made in, as the compiler's builtins give them (the bare function name, without class or
// arguments; column 0).
//
//   void f(platform::source_location where = platform::source_location::current());
#pragma once

#if __has_include(<source_location>)
#include <source_location>
namespace platform {
using source_location = std::source_location;
} // namespace platform
#else
namespace platform {
class source_location {
  public:
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             unsigned line = __builtin_LINE(),
                                             const char* function = __builtin_FUNCTION()) noexcept {
        return source_location(file, line, function);
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr unsigned column() const noexcept { return 0; }
    constexpr const char* function_name() const noexcept { return function_; }

  private:
    constexpr source_location(const char* file, unsigned line, const char* function) noexcept
        : file_(file), line_(line), function_(function) {}
    const char* file_;
    unsigned line_;
    const char* function_;
};
} // namespace platform
#endif
