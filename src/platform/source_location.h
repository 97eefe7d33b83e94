// std::source_location, or where the standard library lacks it (the browser build's libc++,
// clang 14 with libstdc++) a stand-in with what the engine reads: the name of the function it
// was made in, as the compiler's __builtin_FUNCTION gives it (the bare name, without class or
// arguments), and the file, line and column.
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
    static constexpr source_location current(const char* function = __builtin_FUNCTION(),
                                             const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                             unsigned column = __builtin_COLUMN()) noexcept {
        return source_location(function, file, line, column);
    }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr unsigned column() const noexcept { return column_; }

  private:
    constexpr source_location(const char* function, const char* file, unsigned line, unsigned column) noexcept
        : function_(function), file_(file), line_(line), column_(column) {}
    const char* function_;
    const char* file_;
    unsigned line_;
    unsigned column_;
};
} // namespace platform
#endif
