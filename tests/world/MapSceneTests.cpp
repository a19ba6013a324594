// The game map as shipped: it loads cleanly, its ground can be dug, and its road network lets
// route tracking reach every site from the depot.
#include "ground/TerrainDeformer.h"
#include "gui/GUIController.h"
#include "materials/Content.h"
#include "navigation/NavPoint.h"
#include "navigation/NavigationController.h"
#include "navigation/PathFounder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/io/Application.h"
#include "platform/mesh/Terrain.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/WorldText.h"
#include "profile/DataFolder.h"
#include "screens/map/ScreenMap.h"
#include "services/LocalizationService.h"
#include "services/UILocalization.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "world/NearestNavPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Construction;
using platform::GameObject;
using platform::Vector3;
using testing_support::DataFolder;
using testing_support::TestWorld;
using world_tests::Nearest;

namespace {

constexpr const char* kMapScene = "Construction_Map";

// googletest builds a new fixture for each test, so the map is loaded again every time and a test
// may change the scene. Members are destroyed in reverse order: the world goes first, while the
// data folder still exists.
class MapScene : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::UseShippedContent();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can take a
        // loaded scene for granted.
        ASSERT_TRUE(test.world().LoadSceneNow(kMapScene));
        // Three frames run before any check, so the tests see the scene after it has begun to run,
        // and errors logged in those frames count as well.
        test.Step(3);
    }
    DataFolder data;
    TestWorld test;
};

} // namespace

TEST_F(MapScene, LoadsWithoutErrorsOrWarnings) {
    EXPECT_TRUE(TestWorld::Errors().empty());
    // A missing or mis-sized heightmap only warns and leaves the map flat, so warnings count.
    EXPECT_FALSE(TestWorld::Logged(platform::LogLevel::Warning, "heightmap"));
    EXPECT_FALSE(TestWorld::Logged(platform::LogLevel::Warning, "Linked node not found"));
    auto* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject()->name, "Main Camera");
}

TEST_F(MapScene, GroundIsTheDiggableMapSizedTerrain) {
    GameObject* ground = GameObject::Find("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->tag, "Ground");
    auto* terrain = ground->GetComponent<platform::Terrain>();
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(terrain->terrainData(), nullptr);
    // Within this test the name hides the fixture's DataFolder, which is also called data.
    const platform::TerrainData& data = *terrain->terrainData();
    // 1025 samples enclose 1024 steps, so over 1024 m neighbouring heights lie 1 m apart, the same
    // pitch as the 1024 alphamap cells.
    EXPECT_EQ(data.heightmapResolution(), 1025);
    EXPECT_EQ(data.alphamapResolution(), 1024);
    EXPECT_EQ(data.alphamapLayers(), 5);
    EXPECT_FLOAT_EQ(data.size().x, 1024);
    EXPECT_FLOAT_EQ(data.size().z, 1024);
    EXPECT_NE(ground->GetComponent<platform::TerrainCollider>(), nullptr);

    // The depot and the excavation pit lie on the plain at y = 0; the edges rise to hills.
    auto worldHeight = [&](float x, float z) {
        // SampleHeight answers relative to the terrain's own position, so its y is added to get a
        // world height. With the terrain placed below -10, a point on the plain samples at more
        // than 10 and still comes out near 0 here.
        return terrain->SampleHeight(Vector3(x, 0, z)) + terrain->GetPosition().y;
    };
    EXPECT_NEAR(worldHeight(0, 0), 0, 0.05f);
    EXPECT_NEAR(worldHeight(190, 195), 0, 0.05f);
    EXPECT_GT(worldHeight(-480, 480), 8);
    // Room to dig below the plain.
    EXPECT_LT(terrain->GetPosition().y, -10);

    auto* content = ground->GetComponent<Content>();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->IsTerrain());
    EXPECT_EQ(content->Type(), ContentType::Ground);
    ASSERT_TRUE(TerrainDeformer::Instance);
    EXPECT_EQ(TerrainDeformer::Instance->gameObject(), ground);
    // This is the index of the layer that digging paints. The digging test relies on it when it
    // expects full weight in layer 1 of the dug cell.
    EXPECT_EQ(TerrainDeformer::Instance->terrainDeformationTextureNum, 1);
}

TEST_F(MapScene, DiggingThePitLowersTheGroundAndThePaintedLayerIsDugGround) {
    auto* terrain = GameObject::Find("Ground")->GetComponent<platform::Terrain>();
    Vector3 pit(190, 0, 192);
    // Taken before the dig. Both samples are relative to the same terrain position, so their
    // difference needs no conversion to world height.
    float before = terrain->SampleHeight(pit);
    TerrainDeformer::Instance->DestroyTerrain(pit, 10, true);
    EXPECT_LT(terrain->SampleHeight(pit), before - 0.5f);
    // The map's alphamap is one cell per metre from the corner at (-512, -512).
    platform::AlphaRect cell = terrain->terrainData()->GetAlphamaps(190 + 512, 192 + 512, 1, 1);
    // Fatal, because the next checks index into the weights, one for each of the five layers.
    ASSERT_EQ(cell[0][0].size(), 5u);
    // Full weight in layer 1 and none in layer 0 means that digging replaced the old paint instead
    // of blending over it.
    EXPECT_FLOAT_EQ(cell[0][0][1], 1);
    EXPECT_FLOAT_EQ(cell[0][0][0], 0);
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST_F(MapScene, EveryLinkLeadsToAKnownPointAndRoadsAreTwoWay) {
    auto points = platform::FindObjectsOfType<NavPoint>();
    ASSERT_GE(points.size(), 100u);
    // Links are looked up by identity, so a link to a point that the scene search did not return
    // fails below.
    std::set<NavPoint*> known(points.begin(), points.end());
    auto* controller = NavigationController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->navPoints.size(), points.size());
    for (NavPoint* point : points) {
        SCOPED_TRACE(point->gameObject()->name);
        EXPECT_FALSE(point->navLinks.empty());
        EXPECT_NE(point->GetComponent<platform::Collider>(), nullptr);
        // A trigger reports what enters it without blocking, so vehicles can drive through the
        // point.
        EXPECT_TRUE(point->GetComponent<platform::Collider>()->isTrigger);
        for (const auto& link : point->navLinks) {
            ASSERT_TRUE(link);
            EXPECT_TRUE(known.count(link.get()));
            EXPECT_NE(link.get(), point);
            const auto& back = link->navLinks;
            // Searches the neighbour's own links for this point. Links are stored per point and in
            // one direction, so a road from A to B needs an entry in both lists.
            EXPECT_TRUE(std::any_of(back.begin(), back.end(),
                                    [&](const auto& other) { return other.get() == point; }))
                << "no way back from " << link->gameObject()->name;
            // Neighbours close enough that a driver always passes through a point.
            EXPECT_LT(
                Vector3::Distance(point->transform()->position(), link->transform()->position()),
                40);
        }
    }
}

TEST_F(MapScene, EverySiteEntryIsReachableFromTheDepot) {
    auto points = platform::FindObjectsOfType<NavPoint>();
    PathFounder founder;
    // The graph has to be built from the scene's points before any route is asked for.
    founder.RefreshGraph(points);
    NavPoint* depot = Nearest(points, Vector3(0, 0, 0));
    ASSERT_NE(depot, nullptr);

    struct Site {
        const char* name;
        Vector3 entry;
    };
    // Each entry is where the road network should meet the site, not the site's centre: the pit's
    // is at z = 168, while the digging test digs at z = 192.
    const Site sites[] = {
        {"ExcavationPit", {190, 0, 168}}, {"DumpSite", {330, 0, 110}},
        {"TowerBlock", {0, 0, 282}},      {"RoadWorks", {-292, 0, 0}},
        {"RiverBridge", {0, 0, -272}},    {"Quarry", {275, 0, -190}},
        {"OldTown", {-232, 0, 232}},
    };
    for (const Site& site : sites) {
        SCOPED_TRACE(site.name);
        EXPECT_NE(GameObject::Find(site.name), nullptr);
        NavPoint* entry = Nearest(points, site.entry);
        ASSERT_NE(entry, nullptr);
        // Nearest returns some point however far away it is, so this limit is what proves that the
        // site has a road point of its own.
        EXPECT_LT(Vector3::Distance(entry->transform()->position(), site.entry), 5);
        // Starts empty for each site, so a value afterwards can only come from this search.
        std::optional<std::vector<NavPoint*>> path;
        founder.FoundPath(depot, entry, path);
        ASSERT_TRUE(path.has_value());
        // The route includes both ends, the start as well as the goal.
        EXPECT_EQ(path->front(), depot);
        EXPECT_EQ(path->back(), entry);
    }

    // Connected: every point can be reached from the depot, and the depot from every point.
    for (NavPoint* point : points) {
        if (point == depot) continue;
        std::optional<std::vector<NavPoint*>> there, back;
        // Links have a direction, so a route out does not prove a route back. Once both exist for
        // each point, any two points are joined as well, by way of the depot.
        founder.FoundPath(depot, point, there);
        founder.FoundPath(point, depot, back);
        EXPECT_TRUE(there.has_value()) << point->gameObject()->name;
        EXPECT_TRUE(back.has_value()) << point->gameObject()->name;
    }
}

TEST_F(MapScene, MapCameraSeesTheWholeMapWithNorthUpAndTheMapScreenUsesIt) {
    GameObject* object = GameObject::Find("MapCamera");
    ASSERT_NE(object, nullptr);
    auto* camera = object->GetComponent<platform::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->enabled()); // it draws only for the map picture
    // The map screen reads camera pixels as pixels of the picture.
    platform::RenderTexture picture(1024, 1024);
    // Screen points are measured in the target's pixels. The picture has 1024 pixels for 1024 m,
    // so a world point should land at pixel (x + 512, z + 512).
    camera->targetTexture = &picture;
    // The first three points lie on one diagonal and would still match if x and z were swapped.
    // The north-west corner, expected at (0, 1024), is the one that rules this out.
    struct Corner {
        Vector3 world;
        float x, y;
    };
    // South-west at the picture's lower left, north-east at its upper right.
    for (const Corner& corner : {Corner{{-512, 0, -512}, 0, 0}, Corner{{512, 0, 512}, 1024, 1024},
                                 Corner{{0, 0, 0}, 512, 512}, Corner{{-512, 0, 512}, 0, 1024}}) {
        Vector3 pixel = camera->WorldToScreenPoint(corner.world);
        EXPECT_NEAR(pixel.x, corner.x, 1) << corner.world.x << ", " << corner.world.z;
        EXPECT_NEAR(pixel.y, corner.y, 1) << corner.world.x << ", " << corner.world.z;
    }
    // The hills stay between the camera and its far plane.
    EXPECT_GT(object->transform()->position().y, 50);
    // Leaves at least 30 m of view below y = 0, so dug ground stays in the picture too.
    EXPECT_GT(camera->farClipPlane, object->transform()->position().y + 30);
    // The picture is a local of this test, while the camera lives until the fixture is torn down,
    // so the camera must not keep the pointer.
    camera->targetTexture = nullptr;

    // The map screen is one of the screens the screen manager switches (hidden until shown).
    ScreenMap* map = nullptr;
    // Screens are held by a common base type, so the cast picks out the map screen; the pointer
    // stays null if there is none.
    for (const auto& screen : GUIController::Instance()->screens)
        if (auto* found = dynamic_cast<ScreenMap*>(screen.get())) map = found;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mapCamera.get(), camera);
}

TEST_F(MapScene, EverySiteHasABoardAndEverySignReadsInBothLanguages) {
    for (const char* site : {"Depot", "ExcavationPit", "DumpSite", "TowerBlock", "RoadWorks",
                             "RiverBridge", "Quarry", "OldTown"}) {
        SCOPED_TRACE(site);
        // The name is a path from the parent, for example "Signs/QuarryBoard".
        GameObject* board = GameObject::Find(std::string("Signs/") + site + "Board");
        ASSERT_NE(board, nullptr);
        EXPECT_NE(board->GetComponent<platform::WorldText>(), nullptr);
    }
    for (const char* sign :
         {"Signs/PitJunctionSign", "Signs/DumpJunctionSign", "Signs/EastJunctionSign",
          "Signs/DepotYardSign", "Depot/GarageHall/Name"})
        EXPECT_NE(GameObject::Find(sign), nullptr) << sign;

    std::vector<platform::WorldText*> texts = platform::FindObjectsOfType<platform::WorldText>();
    // At least 25 texts, so the loop below cannot pass on an empty or half-filled list.
    ASSERT_GE(texts.size(), 8u + 16u + 1u) << "boards, blades and the hall's name";
    auto* service = ZQ::Localization::LocalizationService::Instance();
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        // No frame is stepped after the switch, so the labels must have their new text as soon as
        // this call returns.
        service->SetLocalization(language);
        std::set<std::string> shown;
        for (platform::WorldText* text : texts) {
            SCOPED_TRACE(text->gameObject()->name);
            auto* label = text->GetComponent<ZQ::Localization::UILocalization>();
            ASSERT_NE(label, nullptr) << "every sign's text comes from the language file";
            // A key without a translation would leave a placeholder on the sign, which is compared
            // here with the label's key.
            EXPECT_FALSE(ZQ::Localization::UILocalization::IsMissingText(text->text, label->Key()))
                << label->Key();
            const platform::TextLayout& layout = text->layout();
            EXPECT_FALSE(layout.quads.empty());
            // A translation can exist and still be unreadable if the font lacks its characters, so
            // these are counted separately.
            EXPECT_EQ(layout.unknownGlyphs, 0) << text->text;
            // Long names shrink to their board instead of running over its edges.
            if (text->maxWidth > 0) {
                // A maxWidth of zero or less sets no limit and is skipped; the small allowance
                // covers float rounding.
                EXPECT_LE(layout.boundsMax.x - layout.boundsMin.x, text->maxWidth + 1e-3f);
            }
            shown.insert(text->text);
        }
        // The set merges signs that repeat a name, so this counts different texts: 25 signs all
        // showing the same word would give 1.
        EXPECT_GE(shown.size(), 9u) << "eight site names and the depot's";
    }
    // Switched back so that the service does not stay in Chinese after this test.
    service->SetLocalization("English");
}
