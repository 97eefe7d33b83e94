/*
 * Runs the two number parsers over the same inputs, so that a platform using either one accepts
 * the same text and reads the same value.
 */
#include "platform/real_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
    const char* text;
    bool ok;
    // Compared only in rows where ok is true.
    double value;
};

// What std::from_chars takes and refuses; the strtod path must agree on each row.
constexpr Case kCases[] = {
    {"0.25", true, 0.25}, {"-3", true, -3},  {"1e3", true, 1000}, {"2.5E-1", true, 0.25}, {".5", true, 0.5},
    {"7.", true, 7},      {"", false, 0},    {"-", false, 0},     {"+1", false, 0},       {" 1", false, 0},
    {"1 ", false, 0},     {"\t1", false, 0}, {"--1", false, 0},   {"0x10", false, 0},     {"-0x10", false, 0},
    {"1,5", false, 0},    {"abc", false, 0}, {"1e999", false, 0},
};

TEST(RealNumber, BothPathsReadTheSameNumbers) {
    for (const Case& c : kCases) {
        for (auto parse : {&platform::parseReal, &platform::parseRealWithStrtod}) {
            // No row expects -42, so a parser that reports success without writing a value is
            // caught.
            double v = -42;
            EXPECT_EQ(parse(c.text, v), c.ok) << '"' << c.text << '"';
            if (c.ok) {
                EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
            }
        }
    }
}

// Spelled-out infinity is accepted, unlike "1e999" above, which overflows and is refused.
TEST(RealNumber, InfinityAndNanReadAsSuch) {
    for (auto parse : {&platform::parseReal, &platform::parseRealWithStrtod}) {
        double v = 0;
        ASSERT_TRUE(parse("inf", v));
        EXPECT_TRUE(std::isinf(v));
        ASSERT_TRUE(parse("nan", v));
        EXPECT_TRUE(std::isnan(v));
    }
}

} // namespace
