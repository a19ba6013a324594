#include "gui/ScreenInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/physics/BoxCollider.h"
#include "profile/DataFolder.h"
#include "support/FlatGround.h"
#include "support/TestWorld.h"
#include "vehicles/CarController.h"
#include "vehicles/ToolAids.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// Flat ground at y = 0, the vehicle controller in work mode, and a machine whose tool point
/// hangs from a boom with a solid box right above the point (the machine's own arm).
struct AidsFixture {
    testing_support::DataFolder data;
    TestWorld test;
    CarController* cars = nullptr;
    platform::Transform* vehicle = nullptr;
    platform::Transform* tool = nullptr;
    ToolAids* aids = nullptr;

    AidsFixture() {
        testing_support::FlatGround();
        cars = test.Make<CarController>("CarController");
        cars->driveMode = DrivingMode::WorkMode;
        vehicle = platform::GameObject::Create("Excavator")->transform();
        auto* arm =
            platform::GameObject::Create("Arm", vehicle)->AddComponent<platform::BoxCollider>();
        arm->transform()->SetPosition({3, 4, 5});
        arm->size = {1, 1, 1};
        tool = platform::GameObject::Create("ToolPoint", vehicle)->transform();
        tool->SetPosition({3, 1.25f, 5});
        aids = vehicle->gameObject()->AddComponent<ToolAids>();
        aids->tool = tool;
    }
    bool MarkerShown() const { return aids->marker && aids->marker->activeInHierarchy(); }
};

} // namespace

// The height is measured to the ground, not to the machine's own arm above the point; below
// the surface it is negative; with nothing under the point there is none.
TEST(ToolAids, ToolHeightIsTakenToTheGroundUnderThePoint) {
    AidsFixture f;
    f.test.Step();
    ASSERT_TRUE(f.aids->ToolHeight());
    EXPECT_NEAR(*f.aids->ToolHeight(), 1.25f, 0.01f);
    f.tool->SetPosition({3, -0.4f, 5}); // the teeth in the ground
    f.test.Step();
    ASSERT_TRUE(f.aids->ToolHeight());
    EXPECT_NEAR(*f.aids->ToolHeight(), -0.4f, 0.01f);
    f.tool->SetPosition({3000, 1, 5}); // past the ground's edge
    f.test.Step();
    EXPECT_FALSE(f.aids->ToolHeight());
    EXPECT_FALSE(f.aids->Showing());
}

// The marker lies on the ground right under the tool while at work with the aids on, and goes
// in drive mode or once the player switches the aids off.
TEST(ToolAids, TheMarkerLiesUnderTheToolOnlyAtWorkWithTheAidsOn) {
    AidsFixture f;
    f.test.Step();
    ASSERT_TRUE(f.aids->Showing());
    ASSERT_TRUE(f.MarkerShown());
    Vector3 at = f.aids->marker->transform()->position();
    EXPECT_NEAR(at.x, 3, 1e-3f);
    EXPECT_NEAR(at.z, 5, 1e-3f);
    EXPECT_NEAR(at.y, ToolAids::MarkerLift, 0.01f);
    f.tool->SetPosition({-2, 2, 8});
    f.test.Step();
    at = f.aids->marker->transform()->position();
    EXPECT_NEAR(at.x, -2, 1e-3f);
    EXPECT_NEAR(at.z, 8, 1e-3f);

    f.cars->driveMode = DrivingMode::DriveMode;
    f.test.Step();
    EXPECT_FALSE(f.MarkerShown());
    f.cars->driveMode = DrivingMode::WorkMode;
    f.test.Step();
    EXPECT_TRUE(f.MarkerShown());
    ToolAids::SetEnabled(false);
    f.test.Step();
    EXPECT_FALSE(f.MarkerShown());
    EXPECT_FALSE(f.aids->Showing());
}

// On when never set; the switch is written to the preferences file at once and read back from
// it by a later run.
TEST(ToolAids, TheSwitchIsKeptAsAPreference) {
    testing_support::DataFolder data;
    EXPECT_TRUE(ToolAids::Enabled());
    ToolAids::SetEnabled(false);
    platform::PlayerPrefs::ReloadForTests();
    EXPECT_FALSE(ToolAids::Enabled());
    EXPECT_EQ(platform::PlayerPrefs::GetInt(ToolAids::PreferenceKey, -1), 0);
    ToolAids::SetEnabled(true);
    platform::PlayerPrefs::ReloadForTests();
    EXPECT_TRUE(ToolAids::Enabled());
}

// The readout names the side of the ground and the distance with one decimal; a depth that
// rounds to nothing reads as above, never as "below 0.0".
TEST(ToolAids, ReadoutText) {
    struct Case {
        float metres;
        std::string text;
    };
    const std::string& above = ScreenInfo::TOOL_ABOVE_KEY;
    const std::string& below = ScreenInfo::TOOL_BELOW_KEY;
    for (const Case& c : {Case{1.24f, above + " 1.2 m"}, Case{0, above + " 0.0 m"},
                          Case{-0.04f, above + " 0.0 m"}, Case{-0.06f, below + " 0.1 m"},
                          Case{-2.36f, below + " 2.4 m"}, Case{12.0f, above + " 12.0 m"}})
        EXPECT_EQ(ScreenInfo::ToolHeightText(c.metres), c.text) << c.metres;
}
