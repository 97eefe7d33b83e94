// Integer and floating fields of every width: the scene's value is range-checked against the
// field's own type, stored in it exactly and saved back as written.
#include "platform/scene/registry.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_saver.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// 200 does not fit a signed byte, so the value survives only if the range comes from the enum's
// unsigned underlying type.
enum class Small : std::uint8_t { A = 0, B = 200 };

class Widths : public platform::Component {
  public:
    // Each field starts at zero, and each accepted value in the table differs from zero, so a save
    // can't match by showing an untouched default.
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    Small small = Small::A;
    double d = 0;
};

using platform::field;
const platform::Registration<Widths> kReg{
    "field_widths.Widths",
    {field("i8", &Widths::i8), field("u8", &Widths::u8), field("i16", &Widths::i16),
     field("u16", &Widths::u16), field("u32", &Widths::u32), field("i64", &Widths::i64),
     field("u64", &Widths::u64), field("small", &Widths::small), field("d", &Widths::d)}};

struct Case {
    // The registered name of the field, used both as the key in the scene and in the expected
    // message.
    const char* field;
    const char* value; // as the scene writes it
    bool fits;
};

// Limits are paired with the value just past them. 9223372036854775808 still fits an unsigned
// 64-bit integer, so the i64 check has to reject it before a conversion turns it negative.
const Case kCases[] = {
    {"i8", "-128", true},
    {"i8", "127", true},
    {"i8", "128", false},
    {"i8", "-129", false},
    {"u8", "255", true},
    {"u8", "256", false},
    {"u8", "-1", false},
    {"i16", "-32768", true},
    {"i16", "32768", false},
    {"u16", "65535", true},
    {"u16", "65536", false},
    {"u32", "4294967295", true},
    {"u32", "4294967296", false},
    {"i64", "-9223372036854775808", true},
    {"i64", "9223372036854775807", true},
    {"i64", "9223372036854775808", false},
    {"u64", "18446744073709551615", true},
    {"u64", "-1", false},
    {"small", "200", true},
    {"small", "256", false},
    {"d", "1e300", true},
    {"d", "0.1", true},
};

TEST(FieldWidths, RangeCheckedStoredAndSavedBack) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        // The value goes in without quotes, so the parser sees a number. For i8 and 127 the text
        // is {"objects": [{"name": "a", "components": [{"type": "field_widths.Widths", "i8":
        // 127}]}]}.
        const std::string scene = std::string(R"({"objects": [{"name": "a", "components": [{"type": )") +
                                  R"("field_widths.Widths", ")" + c.field + "\": " + c.value + "}]}]}";
        platform::World world;
        if (!c.fits) {
            try {
                platform::loadSceneText(world, scene, "s.json");
                // ADD_FAILURE records the fault and lets the loop go on to the remaining cases,
                // where FAIL would leave the test.
                ADD_FAILURE() << "loaded without error";
            } catch (const platform::SceneError& e) {
                // The message repeats the number as the scene wrote it, so the value must not be
                // narrowed before it is reported.
                EXPECT_EQ(e.message, "field_widths.Widths." + std::string(c.field) +
                                         ": expected an integer in range, got " + c.value);
            }
            continue;
        }
        const auto info = platform::loadSceneText(world, scene, "s.json");
        const auto saved = platform::saveScene(world, &info);
        const auto& written = saved["objects"][0]["components"][0][c.field];
        // The comparison is exact. If 0.1 passed through a float on the way, it would come back as
        // about 0.100000001 and fail here.
        EXPECT_EQ(written, nlohmann::json::parse(c.value)) << written.dump();
    }
}

} // namespace
