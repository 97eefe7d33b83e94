// The standard coroutine types, wherever the standard library keeps them.
//
// A current standard library has them in <coroutine>; an older libc++ (the browser build's)
// only in <experimental/coroutine>, which its compiler still accepts for C++20 coroutines.
// Code names them through this namespace and stays the same on both:
//
//   platform::co::coroutine_handle<promise_type> h;
//   platform::co::suspend_always initial_suspend() noexcept;
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace platform::co
#else
#include <experimental/coroutine>
namespace platform::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace platform::co
#endif
