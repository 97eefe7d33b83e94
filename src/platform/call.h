// Calls by name: tween completions, named calls, animation events and button bindings all
// reach a component method through its name.
//
// Each component class lists its callable methods once, next to its declaration:
//
//   std::span<const platform::Callable> MovingConductor::callables() const {
//       static const platform::Callable table[] = {
//           platform::method<&MovingConductor::showConductor>("showConductor"),
//           platform::method<&MovingConductor::speedTween>("speedTween"), // takes a float
//       };
//       return table;
//   }
//
// A method takes no argument or one (float, int, bool or std::string); the argument is
// converted between the numeric kinds. A name nobody knows does nothing.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace platform {

class Component;

using CallArg = std::variant<std::monostate, float, int, bool, std::string>;

struct Callable {
    std::string_view name;
    // Returns false when the argument cannot be converted to the method's parameter.
    bool (*invoke)(Component& self, const CallArg& arg);
};

namespace detail {

template <class T> bool convertArg(const CallArg& a, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) {
            out = *s;
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&a)) return out = *b, true;
        if (auto* i = std::get_if<int>(&a)) return out = *i != 0, true;
        return false;
    } else {
        static_assert(std::is_arithmetic_v<T>, "callable parameters are float, int, bool or std::string");
        if (auto* f = std::get_if<float>(&a)) return out = static_cast<T>(*f), true;
        if (auto* i = std::get_if<int>(&a)) return out = static_cast<T>(*i), true;
        if (auto* b = std::get_if<bool>(&a)) return out = static_cast<T>(*b), true;
        return false;
    }
}

template <class M> struct MemberTraits;
template <class C, class R> struct MemberTraits<R (C::*)()> {
    using Class = C;
    static constexpr int arity = 0;
};
template <class C, class R> struct MemberTraits<R (C::*)() const> : MemberTraits<R (C::*)()> {};
template <class C, class R, class A> struct MemberTraits<R (C::*)(A)> {
    using Class = C;
    using Arg = std::remove_cvref_t<A>;
    static constexpr int arity = 1;
};

template <auto M> bool invokeMember(Component& self, const CallArg& arg) {
    using Traits = MemberTraits<decltype(M)>;
    auto& obj = static_cast<typename Traits::Class&>(self);
    if constexpr (Traits::arity == 0) {
        (void)arg;
        (void)(obj.*M)();
        return true;
    } else {
        typename Traits::Arg value{};
        if (!std::holds_alternative<std::monostate>(arg) && !convertArg(arg, value)) return false;
        (void)(obj.*M)(value);
        return true;
    }
}

} // namespace detail

template <auto M> constexpr Callable method(std::string_view name) {
    return {name, &detail::invokeMember<M>};
}

} // namespace platform
