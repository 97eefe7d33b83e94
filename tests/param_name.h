// Readable names for value-parameterised tests, so that ctest lists "Rows/SwipeClassify.
// GivesTheDirectionOfItsRow/up_exactly_10" rather than the bytes of the parameter.
//
//   INSTANTIATE_TEST_SUITE_P(Rows, SwipeClassify, testing::Values(...), testparam::ByWhat{});
//   INSTANTIATE_TEST_SUITE_P(Table, EulerRoundTrip, testing::Values(...),
//                            [](const auto& info) { return testparam::name("from", info.param.in.z); });
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

namespace testparam {

// The words joined by '_', with every character that is not a letter or digit as '_'
// ("-90" reads "m90", "1.5" reads "1p5"); a name for "" is "empty".
template <class... Words> std::string name(const Words&... words) {
    std::ostringstream text;
    ((text << words << ' '), ...);
    const std::string in = text.str();
    auto digit = [&](size_t i) { return i < in.size() && std::isdigit(static_cast<unsigned char>(in[i])); };
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (c == '-' && digit(i + 1) && (i == 0 || in[i - 1] == ' '))
            out += 'm'; // a minus sign
        else if (c == '.' && i > 0 && digit(i - 1) && digit(i + 1))
            out += 'p'; // a decimal point
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out.empty() ? "empty" : out;
}

// The parameter's `what` field as the name.
struct ByWhat {
    template <class P> std::string operator()(const testing::TestParamInfo<P>& info) const {
        return name(info.param.what);
    }
};

} // namespace testparam
