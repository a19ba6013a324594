#include "gui/GUIController.h"
#include "machines/MachineRig.h"
#include "machines/paver/AsphaltPaverControl.h"
#include "machines/paver/PlacerMech.h"
#include "support/TestWorld.h"
#include "vehicles/physics/VehiclePhysics.h"
#include "zones/PartOfPlaceItem.h"
#include "zones/PlaceZone.h"

#include <gtest/gtest.h>

using namespace Construction;
using machine_tests::MachineRig;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// A paver: the screed arm, the strip template 2 m behind it (inactive, as on the machine)
/// and, optionally, its placer on a trigger under the screed.
struct PaverRig {
    MachineRig machine{CarType::AsphaltPower};
    AsphaltPaverControl* paver = nullptr;
    VehiclePhysics* drive = nullptr;
    PlacerMech* placer = nullptr;
    GameObject* strip = nullptr;

    explicit PaverRig(bool withPlacer = true) {
        drive = machine.root->AddComponent<VehiclePhysics>();
        drive->excavator = true;
        strip = GameObject::Create("AsphaltStrip", machine.root->transform());
        strip->transform()->SetLocalPosition({0, 0.05f, -2});
        strip->SetActive(false);
        paver = machine.root->AddComponent<AsphaltPaverControl>();
        paver->workArm = machine.boom;
        paver->armEventTag = "Screed";
        paver->asphaltTemplate = strip;
        paver->hydraulicSound = machine.sound;
        if (withPlacer) {
            GameObject* under = GameObject::Create("Placer", machine.root->transform());
            under->transform()->SetLocalPosition({0, 0, -2});
            auto* box = under->AddComponent<platform::BoxCollider>();
            box->size = {2.5f, 0.5f, 0.5f};
            box->isTrigger = true;
            placer = under->AddComponent<PlacerMech>();
            paver->asphaltPlacer = placer;
        }
        machine.Activate();
    }
    void MoveTo(TestWorld& test, Vector3 at) {
        machine.root->transform()->SetPosition(at);
        test.Step(2);
    }
    /// Strips left in the world (copies of the template at the root).
    std::vector<GameObject*> Strips(TestWorld& test) const {
        std::vector<GameObject*> found;
        for (const auto& object : test.world().objects())
            if (object && object.get() != strip && !object->transform()->parent() &&
                object->GetName().rfind("AsphaltStrip", 0) == 0)
                found.push_back(object.get());
        return found;
    }
};

} // namespace

// Lowering the screed onto its stop starts a strip, locks the steering and marks the placer;
// the strip grows with the straight-line distance from where laying began, not the path.
// Raising the screed leaves the strip at its last length and frees the paver. A paver
// without a placer lays strips all the same.
TEST(AsphaltPaverControl, LoweredScreedLaysAStripThatGrowsBehindThePaver) {
    for (bool withPlacer : {true, false}) {
        SCOPED_TRACE(withPlacer);
        TestWorld test;
        auto* gui = test.Make<GUIController>("GUIController");
        PaverRig rig(withPlacer);
        test.Step();
        gui->RaiseGuiEvent("Screed", 0); // down
        test.Step(100);                  // 2 s: 4 degrees, not yet near the stop
        EXPECT_FALSE(rig.paver->isAsphaltPlace);
        EXPECT_TRUE(rig.Strips(test).empty());
        EXPECT_TRUE(rig.machine.sound->isPlaying());
        test.Step(30);
        ASSERT_TRUE(rig.paver->isAsphaltPlace);
        EXPECT_LE(rig.paver->currentArmRotate, 5 + 2 * 0.02f + 1e-4f);
        EXPECT_TRUE(rig.drive->excavatorRotateDisable);
        if (rig.placer) EXPECT_TRUE(rig.placer->IsPlacing);
        ASSERT_EQ(rig.Strips(test).size(), 1u);
        GameObject* laid = rig.Strips(test)[0];
        EXPECT_TRUE(laid->activeInHierarchy());
        EXPECT_NEAR(Vector3::Distance(laid->transform()->position(), {0, 0.05f, -2}), 0, 1e-4f);

        rig.MoveTo(test, {0, 0, 6});
        rig.MoveTo(test, {8, 0, 6}); // 14 m driven, 10 m from the start
        EXPECT_NEAR(laid->transform()->localScale().z, 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(laid->transform()->localScale().x, 1);

        gui->RaiseGuiEvent("Screed", 1); // up
        test.Step(15);
        EXPECT_FALSE(rig.paver->isAsphaltPlace);
        EXPECT_FALSE(rig.drive->excavatorRotateDisable);
        if (rig.placer) EXPECT_FALSE(rig.placer->IsPlacing);
        rig.MoveTo(test, {8, 0, 20});
        EXPECT_NEAR(laid->transform()->localScale().z, 1.0f, 1e-4f) << "a finished strip stays";

        gui->RaiseGuiEvent("Screed", 0);
        test.Step(20);
        EXPECT_TRUE(rig.paver->isAsphaltPlace);
        EXPECT_EQ(rig.Strips(test).size(), 2u) << "each laying period leaves its own strip";
    }
}

// Laying starts within 0.1 degrees of the stop and ends more than 0.2 degrees off it; in
// between (4.8 to 4.9) the paver keeps doing what it did.
TEST(AsphaltPaverControl, LayingSwitchesWithHysteresis) {
    struct Case {
        float angle;
        bool laying;
        bool after;
    };
    for (Case c : {Case{4.85f, true, true}, Case{4.85f, false, false}, Case{4.95f, false, true},
                   Case{4.75f, true, false}, Case{5.15f, false, false}, Case{5.05f, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.angle << " laying " << c.laying);
        TestWorld test;
        PaverRig rig;
        rig.paver->currentArmRotate = c.angle;
        rig.paver->isAsphaltPlace = c.laying;
        test.Step(3);
        EXPECT_EQ(rig.paver->isAsphaltPlace, c.after);
    }
}

namespace {

struct CountingListener : IPlaceListener {
    int finished = 0;
    void OnPlaceFinished() override { ++finished; }
};

} // namespace

// Over a strip to pave, a paver covers the pieces it drives across with its screed down, and
// none with the screed up.
TEST(AsphaltPaverControl, CoversPlacePiecesOnlyWhileLaying) {
    for (bool lowered : {true, false}) {
        SCOPED_TRACE(lowered);
        TestWorld test;
        auto* gui = test.Make<GUIController>("GUIController");
        GameObject* road = GameObject::Create("RoadStrip");
        auto* zone = road->AddComponent<PlaceZone>();
        std::vector<GameObject*> pieces;
        for (int i = 0; i < 3; ++i) {
            GameObject* piece = GameObject::Create("Piece", road->transform());
            piece->transform()->SetPosition({0, 0, 10.0f + 3.0f * static_cast<float>(i)});
            auto* box = piece->AddComponent<platform::BoxCollider>();
            box->size = {3, 2, 2};
            box->isTrigger = true;
            piece->AddComponent<PartOfPlaceItem>();
            pieces.push_back(piece);
        }
        CountingListener listener;
        zone->AddPlaceListener(&listener);
        PaverRig rig;
        test.Step();
        gui->RaiseGuiEvent("Screed", lowered ? 0 : 1);
        test.Step(130);
        EXPECT_EQ(rig.paver->isAsphaltPlace, lowered);
        for (float z = 0; z <= 26; z += 1)
            rig.MoveTo(test, {0, 0, z});
        for (GameObject* piece : pieces)
            EXPECT_EQ(piece->activeSelf(), !lowered);
        EXPECT_EQ(listener.finished, lowered ? 1 : 0);
    }
}

// The crawler belts run with the paver: both the same way while it drives forward, against
// each other while it turns on the spot (before, they stood still whatever it did).
TEST(AsphaltPaverControl, BeltsRunAsThePaverDrivesAndTurns) {
    TestWorld test;
    PaverRig rig;
    rig.paver->trackMaterials = {rig.machine.leftBelt, rig.machine.rightBelt};
    rig.drive->excavatorVerticalAxis = "AsphaltPaverMovingVertical";
    rig.drive->excavatorHorizontalAxis = "AsphaltPaverMovingHorizontal";
    rig.machine.body->SetVelocity({0, 0, 1.5f});
    MachineRig::Drive("AsphaltPaverMovingVertical", 1);
    test.Step(10);
    const float left = rig.machine.leftBelt->material.mainTextureOffset.x;
    const float right = rig.machine.rightBelt->material.mainTextureOffset.x;
    EXPECT_GT(left, 0.1f);
    EXPECT_NEAR(left, right, 1e-4f);

    rig.machine.body->SetVelocity({0, 0, 0});
    MachineRig::Drive("AsphaltPaverMovingVertical", 0);
    MachineRig::Drive("AsphaltPaverMovingHorizontal", 1);
    test.Step(10);
    EXPECT_GT(rig.machine.leftBelt->material.mainTextureOffset.x, left + 0.1f);
    EXPECT_LT(rig.machine.rightBelt->material.mainTextureOffset.x, right - 0.1f);
}
