#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace assets_test {

enum class Kind { None = 0, Truck = 3, Crane = 4 };

struct Entry {
    std::string id;
    Kind kind = Kind::None;
    std::vector<int> levels;
    static void Reflect(TypeBuilder<Entry>& t) {
        t.Field("id", &Entry::id);
        t.Field("kind", &Entry::kind);
        t.Field("levels", &Entry::levels);
    }
};

class Catalogue : public ScriptableObject {
    GW_OBJECT(Catalogue, ScriptableObject)
public:
    std::vector<Entry> entries;
    float price = 0;
};

} // namespace assets_test

GW_ENUM(assets_test::Kind, {"None", 0}, {"Truck", 3}, {"Crane", 4})

namespace assets_test {
GW_REFLECT(Catalogue) {
    t.Field("entries", &Catalogue::entries);
    t.Field("price", &Catalogue::price);
}
} // namespace assets_test

using assets_test::Catalogue;

TEST(Resources, ConfigurationAssetReadsRecordsAndEnumsAndIsShared) {
    TestWorld test;
    test.WriteContent("config/catalogue.json", R"({ "type": "Catalogue", "price": 2.5,
        "entries": [ { "id": "a", "kind": "Truck", "levels": [1, 2] }, { "id": "b", "kind": 4 } ] })");
    Catalogue* catalogue = Resources::Load<Catalogue>("config/catalogue.json");
    ASSERT_NE(catalogue, nullptr);
    EXPECT_FLOAT_EQ(catalogue->price, 2.5f);
    ASSERT_EQ(catalogue->entries.size(), 2u);
    EXPECT_EQ(catalogue->entries[0].kind, assets_test::Kind::Truck);
    EXPECT_EQ(catalogue->entries[0].levels, (std::vector<int>{1, 2}));
    EXPECT_EQ(catalogue->entries[1].kind, assets_test::Kind::Crane);
    EXPECT_EQ(Resources::Load<Catalogue>("config/catalogue.json"), catalogue);
    EXPECT_EQ(EnumToString(assets_test::Kind::Crane), "Crane");
}

TEST(Resources, BadAssetsAndPathsAreRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* error;
    };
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
        TestWorld test;
        test.WriteContent("config/bad.json", c.text);
        std::string error;
        EXPECT_EQ(Resources::Load<Catalogue>("config/bad.json", &error), nullptr) << c.text;
        EXPECT_EQ(error, c.error);
    }
    TestWorld test;
    std::string error;
    EXPECT_FALSE(Resources::LoadText("../outside.txt", &error));
    EXPECT_EQ(error, "content path \"../outside.txt\" is not inside the content folder");
    EXPECT_FALSE(Resources::LoadText("/etc/hostname", &error));
}
