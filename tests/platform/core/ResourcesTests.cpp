/*
 * Checks how JSON content files become typed configuration objects and how bad ones are turned
 * away. A small reflected class, holding a list of records with an enum inside, is the load
 * target. A test typically starts a TestWorld, puts a file under config/, loads it through
 * Resources and compares either the resulting fields or the error text. Apart from one path check,
 * the messages are compared whole, so a change of wording in the loader or in reflection has to be
 * made here too.
 */
#include "platform/core/Enum.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace platform;
using testing_support::TestWorld;

namespace assets_test {

// The values leave gaps, so a number such as 7 is easily stored but names no member. The range
// cases below rely on that.
GW_ENUM(Kind, None = 0, Truck = 3, Crane = 4)

struct Entry {
    std::string id;
    Kind kind = Kind::None;
    std::vector<int> levels;
    // The strings serve both as JSON keys and as the names shown in error paths. A key that is not
    // registered here, such as "name", refuses the file.
    static void Reflect(TypeBuilder<Entry>& t) {
        t.Field("id", &Entry::id);
        t.Field("kind", &Entry::kind);
        t.Field("levels", &Entry::levels);
    }
};

// The asset type being loaded. A file may state its type, which must then match this class; the
// range cases leave the key out and still load.
class Catalogue : public ScriptableObject {
    GW_OBJECT(Catalogue, ScriptableObject)
public:
    std::vector<Entry> entries;
    // These three numbers have different limits: 1e300 is refused for the float price but accepted
    // for the double weight, and the unsigned stock takes 4294967295 but not -1.
    float price = 0;
    unsigned stock = 0;
    double weight = 0;
};

GW_REFLECT(Catalogue) {
    t.Field("entries", &Catalogue::entries);
    t.Field("price", &Catalogue::price);
    t.Field("stock", &Catalogue::stock);
    t.Field("weight", &Catalogue::weight);
}
} // namespace assets_test

using assets_test::Catalogue;

TEST(Resources, ConfigurationAssetReadsRecordsAndEnumsAndIsShared) {
    TestWorld test;
    // One entry gives its kind by name and the other by number, so both spellings must reach the
    // same enum: 4 is read as Crane.
    test.WriteContent("config/catalogue.json", R"({ "type": "Catalogue", "price": 2.5,
        "entries": [ { "id": "a", "kind": "Truck", "levels": [1, 2] }, { "id": "b", "kind": 4 } ] })");
    Catalogue* catalogue = Resources::Load<Catalogue>("config/catalogue.json");
    ASSERT_NE(catalogue, nullptr);
    EXPECT_FLOAT_EQ(catalogue->price, 2.5f);
    ASSERT_EQ(catalogue->entries.size(), 2u);
    EXPECT_EQ(catalogue->entries[0].kind, assets_test::Kind::Truck);
    EXPECT_EQ(catalogue->entries[0].levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(catalogue->entries[1].kind, assets_test::Kind::Crane);
    // Pointer equality proves that a second load hands out the same object, so a change made
    // through one pointer is seen by every holder of that asset.
    EXPECT_EQ(Resources::Load<Catalogue>("config/catalogue.json"), catalogue);
    EXPECT_EQ(EnumToString(assets_test::Kind::Crane), "Crane");
}

TEST(Resources, BadAssetsAndPathsAreRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Expected messages read from the outside in: file, class and field, list index, then the
    // field of the record. The fourth case names a real type that is simply not the requested one.
    const Case cases[] = {
        {R"({"entries": [{"id": "a", "kind": "Boat"}]})",
         "config/bad.json: Catalogue.entries: [0]: kind: unknown Kind value \"Boat\""},
        {R"({"entries": [{"name": "a"}]})",
         "config/bad.json: Catalogue.entries: [0]: unknown field \"name\" of Entry"},
        {R"({"price": "cheap"})",
         "config/bad.json: Catalogue.price: expected a number, got \"cheap\""},
        {R"({"type": "Recorder"})", "config/bad.json: type \"Recorder\" is not a Catalogue"},
        {R"([1, 2])", "config/bad.json: a configuration asset is a JSON object"},
    };
    for (const Case& c : cases) {
        // Every case writes the same path, so each gets its own world and cannot meet the asset or
        // file of the case before.
        TestWorld test;
        test.WriteContent("config/bad.json", c.text);
        std::string error;
        EXPECT_EQ(Resources::Load<Catalogue>("config/bad.json", &error), nullptr) << c.text;
        EXPECT_EQ(error, c.error);
    }
    TestWorld test;
    std::string error;
    // Both ways out of the content folder are tried: climbing with ".." and an absolute path. For
    // the second, only the refusal is checked, not its wording.
    EXPECT_FALSE(Resources::LoadText("../outside.txt", &error));
    EXPECT_EQ(error, "content path \"../outside.txt\" is not inside the content folder");
    EXPECT_FALSE(Resources::LoadText("/etc/hostname", &error));
}

// A number is taken only when the field can hold it exactly as written: one that would wrap,
// overflow or name no member refuses the file with the field and the value.
TEST(Resources, NumbersOutsideTheirFieldsRangeAreRefused) {
    struct Case {
        const char* text;
        const char* error; ///< nullptr: accepted
    };
    // The first case sits on the limits: both ends of int32, the top of uint32, and 3.4e38, just
    // below the largest float. Written as 3.0, a whole number still fits an int, while 2.5 does
    // not. The kind 4294967299 is 2^32 + 3, so cutting it to 32 bits would turn it into 3 and pass
    // it off as Truck; it must be refused with its full value.
    const Case cases[] = {
        {R"({"entries": [{"levels": [2147483647, -2147483648, 3.0]}], "stock": 4294967295,
             "price": 3.4e38, "weight": 1e300})",
         nullptr},
        {R"({"entries": [{"levels": [1e10]}]})",
         "config/bad.json: Catalogue.entries: [0]: levels: [0]: value 10000000000.0 is out of "
         "range for int32 (-2147483648 to 2147483647)"},
        {R"({"entries": [{"levels": [1, 2147483648]}]})",
         "config/bad.json: Catalogue.entries: [0]: levels: [1]: value 2147483648 is out of range "
         "for int32 (-2147483648 to 2147483647)"},
        {R"({"entries": [{"levels": [-2147483649]}]})",
         "config/bad.json: Catalogue.entries: [0]: levels: [0]: value -2147483649 is out of "
         "range for int32 (-2147483648 to 2147483647)"},
        {R"({"entries": [{"levels": [-1e300]}]})",
         "config/bad.json: Catalogue.entries: [0]: levels: [0]: value -1e+300 is out of range "
         "for int32 (-2147483648 to 2147483647)"},
        {R"({"entries": [{"levels": [2.5]}]})",
         "config/bad.json: Catalogue.entries: [0]: levels: [0]: expected a whole number, got 2.5"},
        {R"({"stock": -1})",
         "config/bad.json: Catalogue.stock: value -1 is out of range for uint32 (0 to "
         "4294967295)"},
        {R"({"stock": 4294967296})",
         "config/bad.json: Catalogue.stock: value 4294967296 is out of range for uint32 (0 to "
         "4294967295)"},
        {R"({"stock": 18446744073709551615})",
         "config/bad.json: Catalogue.stock: value 18446744073709551615 is out of range for "
         "uint32 (0 to 4294967295)"},
        {R"({"price": 1e300})", "config/bad.json: Catalogue.price: value 1e+300 is out of range "
                                "for float"},
        {R"({"price": -3.5e38})", "config/bad.json: Catalogue.price: value -3.5e+38 is out of "
                                  "range for float"},
        {R"({"entries": [{"kind": 7}]})",
         "config/bad.json: Catalogue.entries: [0]: kind: unknown Kind value 7"},
        {R"({"entries": [{"kind": 4294967299}]})",
         "config/bad.json: Catalogue.entries: [0]: kind: unknown Kind value 4294967299"},
        {R"({"entries": [{"kind": -1}]})",
         "config/bad.json: Catalogue.entries: [0]: kind: unknown Kind value -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestWorld test;
        test.WriteContent("config/bad.json", c.text);
        std::string error;
        Catalogue* loaded = Resources::Load<Catalogue>("config/bad.json", &error);
        // These checks hold the values of the one accepted case. Another case with a null error
        // would need the same numbers, or expectations of its own.
        if (!c.error) {
            ASSERT_NE(loaded, nullptr) << error;
            EXPECT_EQ(loaded->entries[0].levels, (std::vector<int>{2147483647, -2147483648, 3}));
            EXPECT_EQ(loaded->stock, 4294967295u);
            EXPECT_FLOAT_EQ(loaded->price, 3.4e38f);
            EXPECT_EQ(loaded->weight, 1e300);
            continue;
        }
        EXPECT_EQ(loaded, nullptr);
        EXPECT_EQ(error, c.error);
    }
}

// A FIFO (or any special file) in place of a content file is refused at once: opening it
// would wait for a writer that never comes.
TEST(Resources, ASpecialFileInPlaceOfContentIsRefusedWithoutWaiting) {
    TestWorld test;
    std::string fifo = Resources::FullPath("config/pipe.json");
    // Nothing has been written through WriteContent here, so the config folder is created by hand;
    // mkfifo does not create missing parents.
    std::filesystem::create_directories(std::filesystem::path(fifo).parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    EXPECT_EQ(Resources::LoadJson("config/pipe.json", &error), nullptr);
    EXPECT_EQ(error, "content file " + fifo + " is not a regular file");
}

// A content file nested deeper than the parser's limit is refused with its name, instead of
// overflowing the stack of whatever walks it.
TEST(Resources, JsonNestedTooDeepIsRefusedWithTheFileName) {
    TestWorld test;
    test.WriteContent("config/deep.json", std::string(100000, '[') + std::string(100000, ']'));
    // The limit is inclusive: exactly 256 nested arrays still load, while the file above goes far
    // beyond it.
    test.WriteContent("config/edge.json", std::string(256, '[') + std::string(256, ']'));
    std::string error;
    EXPECT_EQ(Resources::LoadJson("config/deep.json", &error), nullptr);
    EXPECT_EQ(error, "config/deep.json: nested deeper than 256 arrays and objects");
    EXPECT_NE(Resources::LoadJson("config/edge.json", &error), nullptr) << error;
}
