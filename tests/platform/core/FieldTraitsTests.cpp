/*
 * Sends one reflected struct through JSON and back, then feeds it bad data and checks the exact
 * error text. Reflect lists the fields under their JSON names, and FieldTraits uses that list both
 * to write and to read. Read returns an empty optional on success and a message on failure.
 */
#include "platform/core/FieldJson.h"
#include "platform/core/Reflect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace field_traits_test {

// Starts at 1 and skips 2 and 3, so a number between the two members is still an unknown value.
GW_ENUM(Shade, Dark = 1, Light = 4)

struct Part {
    int count = 0;
    static void Reflect(TypeBuilder<Part>& t) { t.Field("count", &Part::count); }
};

struct Sample {
    bool on = false;
    int level = 0;
    unsigned stock = 0;
    long long big = 0;
    float ratio = 0;
    std::string label;
    Shade shade = Shade::Dark;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    Bounds box;
    std::vector<Part> parts;
    std::vector<Shade> shades;
    Ref<GameObject> target;
    static void Reflect(TypeBuilder<Sample>& t) {
        t.Field("on", &Sample::on);
        t.Field("level", &Sample::level);
        t.Field("stock", &Sample::stock);
        t.Field("big", &Sample::big);
        t.Field("ratio", &Sample::ratio);
        t.Field("label", &Sample::label);
        t.Field("shade", &Sample::shade);
        t.Field("offset", &Sample::offset);
        t.Field("turn", &Sample::turn);
        t.Field("tint", &Sample::tint);
        t.Field("box", &Sample::box);
        t.Field("parts", &Sample::parts);
        t.Field("shades", &Sample::shades);
        t.Field("target", &Sample::target);
    }
};

/// References are not resolved here: none of these values holds one.
struct NoReferences : LoadContext {
    // Fails the test if it is reached: the null target of the round trip and the malformed one of
    // the error cases must both be handled without registering a reference.
    void AddReference(const std::string&, Resolver) override { ADD_FAILURE() << "a reference"; }
};

} // namespace field_traits_test

using namespace field_traits_test;

TEST(FieldTraits, EveryKindOfFieldIsWrittenAsSceneDataAndReadBack) {
    Sample sample;
    sample.on = true;
    sample.level = -7;
    // Above 2147483647, the largest signed 32-bit value, so a trip through int would show. The
    // next line does the same for 64 bits.
    sample.stock = 4000000000u;
    sample.big = -5000000000LL;
    sample.ratio = 0.5f;
    sample.label = "crane";
    sample.shade = Shade::Light;
    sample.offset = {1, 2, 3};
    sample.tint = Color(1, 0, 0.5f, 1);
    sample.box = Bounds({0, 1, 0}, {2, 2, 2});
    sample.parts = {{3}, {5}};
    // The 9 belongs to no member and is expected as the string "9" in the output.
    sample.shades = {Shade::Dark, static_cast<Shade>(9)};

    Json written;
    FieldTraits<Sample>::Write(sample, written);
    // The field turn was never assigned, so its expected value is the default, the identity
    // rotation.
    const Json expected = Json::parse(R"({
        "on": true, "level": -7, "stock": 4000000000, "big": -5000000000, "ratio": 0.5,
        "label": "crane", "shade": "Light", "offset": [1.0, 2.0, 3.0],
        "turn": [0.0, 0.0, 0.0, 1.0], "tint": [1.0, 0.0, 0.5, 1.0],
        "box": {"center": [0.0, 1.0, 0.0], "size": [2.0, 2.0, 2.0]},
        "parts": [{"count": 3}, {"count": 5}], "shades": ["Dark", "9"], "target": null})");
    EXPECT_EQ(written, expected) << written.dump();
    // Equality of JSON numbers ignores how they are stored (1 equals 1.0), so the kinds of number
    // need checks of their own.
    EXPECT_TRUE(written["stock"].is_number_unsigned());
    EXPECT_TRUE(written["level"].is_number_integer());

    Sample read;
    NoReferences ctx;
    Json readable = written;
    // Replaces the memberless "9" and covers both accepted forms: Light by its name, Dark by its
    // number 1.
    readable["shades"] = Json::array({"Light", 1});
    ASSERT_EQ(FieldTraits<Sample>::Read(read, readable, ctx), std::nullopt);
    EXPECT_TRUE(read.on);
    EXPECT_EQ(read.level, -7);
    EXPECT_EQ(read.stock, 4000000000u);
    EXPECT_EQ(read.big, -5000000000LL);
    EXPECT_EQ(read.label, "crane");
    EXPECT_EQ(read.shade, Shade::Light);
    EXPECT_EQ(read.box.center.y, 1.0f);
    // Stops the test here on a wrong size, before parts[1] is indexed.
    ASSERT_EQ(read.parts.size(), 2u);
    EXPECT_EQ(read.parts[1].count, 5);
    EXPECT_EQ(read.shades, (std::vector<Shade>{Shade::Light, Shade::Dark}));
}

TEST(FieldTraits, ReadErrorsNameTheFieldAndTheValue) {
    struct Case {
        const char* data;
        const char* error;
    };
    // Messages are built from the outside in: a bad second element of parts gives "parts: ", then
    // "[1]: ", then the fault itself. When the top-level value is no object there is no field to
    // name, so the last message has no prefix.
    const Case cases[] = {
        {R"({"level": 2.5})", "level: expected a whole number, got 2.5"},
        {R"({"stock": -1})", "stock: value -1 is out of range for uint32 (0 to 4294967295)"},
        {R"({"shade": "Dim"})", "shade: unknown Shade value \"Dim\""},
        {R"({"shade": 2})", "shade: unknown Shade value 2"},
        {R"({"shade": true})", "shade: expected a member name or a number, got true"},
        {R"({"parts": [{"count": 1}, {"size": 2}]})", "parts: [1]: unknown field \"size\" of Part"},
        {R"({"parts": {}})", "parts: expected an array, got {}"},
        {R"({"target": "lamp"})", "target: expected a reference \"#id\", got \"lamp\""},
        {R"({"tint": "#12345"})", "tint: expected a colour, got \"#12345\""},
        {R"([1])", "expected an object, got [1]"},
    };
    for (const Case& c : cases) {
        // A new target for each case, so nothing read by an earlier one carries over.
        Sample sample;
        NoReferences ctx;
        EXPECT_EQ(FieldTraits<Sample>::Read(sample, Json::parse(c.data), ctx), c.error) << c.data;
    }
}
