#include "ground/TerrainDeformer.h"
#include "gui/GUIController.h"
#include "gui/ScreenInfo.h"
#include "materials/Content.h"
#include "materials/UnloadingContentZone.h"
#include "materials/VisualContentStorage.h"
#include "materials/scoops/ExcavatorScoop.h"
#include "materials/scoops/FrontalLoaderScoop.h"
#include "materials/scoops/QuarryExcavatorDoor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/mesh/Terrain.h"
#include "platform/mesh/TerrainData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Construction;
using platform::GameObject;
using platform::LogLevel;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// Counts the deliveries a zone passes on.
struct DeliveryCounter : IContentReceiveListener {
    std::vector<ContentType> received;
    void OnContentReceive(ContentType type) override { received.push_back(type); }
};

const Vector3 kAway{-20, 0, 0};
const Vector3 kHeapAt{0, 0, 0};
const Vector3 kZoneAt{10, 0, 0};
const Vector3 kNowhere{20, 0, 0};

/// A machine whose bucket carries the scoop under test, its trigger volume and a storage that
/// can show ground, next to a heap and a delivery zone placed as static boxes. Everything
/// reaches the scoop through real trigger contacts: the machine is a kinematic body that the
/// test moves about, and the bucket is a child of it (yawed, so that the bucket angle must be
/// measured in world space).
template <class Scoop> struct Machine {
    TestWorld test;
    GameObject* vehicle = nullptr;
    GameObject* bucket = nullptr;
    VisualContentStorage* storage = nullptr;
    Content* groundVisual = nullptr;
    platform::ParticleSystem* dust = nullptr;
    Scoop* scoop = nullptr;
    UnloadingContentZone* zone = nullptr;
    DeliveryCounter deliveries;

    explicit Machine(bool withStorage = true) {
        vehicle = GameObject::Create("Vehicle");
        vehicle->transform()->SetPosition(kAway);
        vehicle->transform()->SetEulerAngles({0, 30, 0});
        auto* body = vehicle->AddComponent<platform::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;

        bucket = GameObject::Create("Bucket", vehicle->transform());
        bucket->transform()->SetLocalPosition({0, 0, 0});
        auto* trigger = bucket->AddComponent<platform::BoxCollider>();
        trigger->isTrigger = true;
        if (withStorage) {
            storage = bucket->AddComponent<VisualContentStorage>();
            auto* visual = GameObject::Create("GroundInBucket", bucket->transform());
            groundVisual = visual->AddComponent<Content>();
            groundVisual->contentType = ContentType::Ground;
            visual->SetActive(false);
            storage->contentVisuals.emplace_back(groundVisual);
        }
        scoop = bucket->AddComponent<Scoop>();
        if constexpr (requires { scoop->groundParticle; }) {
            dust = GameObject::Create("Dust", bucket->transform())
                       ->AddComponent<platform::ParticleSystem>();
            dust->playOnAwake = false;
            scoop->groundParticle = dust;
        }

        auto* zoneObject = GameObject::Create("Zone");
        zoneObject->transform()->SetPosition(kZoneAt);
        auto* zoneBox = zoneObject->AddComponent<platform::BoxCollider>();
        zoneBox->size = {3, 3, 3};
        zoneBox->isTrigger = true;
        zone = zoneObject->AddComponent<UnloadingContentZone>();
        zone->AddReceiveListener(&deliveries);
        test.Step();
    }

    /// A heap of `parts` shown parts as a solid static box at `where`.
    Content* Heap(int parts, ContentType type = ContentType::Ground,
                  const Vector3& where = kHeapAt) {
        auto* object = GameObject::Create("Heap");
        object->transform()->SetPosition(where);
        object->AddComponent<platform::BoxCollider>()->size = {3, 3, 3};
        auto* heap = object->AddComponent<Content>();
        heap->contentType = type;
        for (int i = 0; i < parts; ++i)
            heap->allContent.emplace_back(
                GameObject::Create("Part" + std::to_string(i), object->transform())
                    ->AddComponent<PartOfContent>());
        test.Step(); // the heap counts its parts on its first frame
        return heap;
    }

    void MoveTo(const Vector3& where) {
        vehicle->transform()->SetPosition(where);
        test.Step();
    }

    /// Turns the bucket about its forward axis so that the bucket angle (90 level) is
    /// `degrees`, and runs a frame.
    void ForwardAngle(float degrees) {
        bucket->transform()->SetLocalEulerAngles({0, 0, 90 - degrees});
        test.Step();
    }
    /// The same about the bucket's right axis, given as degrees away from level.
    void RightTurn(float degrees) {
        bucket->transform()->SetLocalEulerAngles({-degrees, 0, 0});
        test.Step();
    }

    /// Curl below the upped threshold, then lift above the filled one.
    void ScoopMovement() {
        ForwardAngle(30);
        ForwardAngle(85);
    }
    int Held() const { return storage->CurrentContent() ? storage->CurrentContent()->Count() : 0; }
};

using Excavator = Machine<ExcavatorScoop>;

} // namespace

// The movement counts only while material is touched: curling in the air and lifting inside a
// heap must not take anything, or every bucket waved above a heap would fill itself.
TEST(ScoopExcavator, CurlAwayFromMaterialThenLiftInHeapTakesNothing) {
    Excavator machine;
    Content* heap = machine.Heap(3);
    machine.ForwardAngle(30);
    machine.ForwardAngle(90);
    machine.MoveTo(kHeapAt);
    machine.ForwardAngle(85);
    EXPECT_EQ(machine.scoop->nearContent.get(), heap);
    EXPECT_EQ(heap->Count(), 3);
    EXPECT_EQ(machine.storage->CurrentContent(), nullptr);
    EXPECT_EQ(machine.scoop->state, ScoopState::Initialed);
    EXPECT_EQ(platform::Log::CountCaptured(LogLevel::Info), 0);

    // Curling again inside the heap starts the cycle; the lift takes the unit.
    machine.ForwardAngle(30);
    EXPECT_EQ(machine.scoop->state, ScoopState::Upped);
    EXPECT_EQ(heap->Count(), 3);
    machine.ForwardAngle(85);
    EXPECT_EQ(machine.scoop->state, ScoopState::Filled);
    EXPECT_EQ(heap->Count(), 2);
    EXPECT_EQ(machine.storage->CurrentContent(), machine.groundVisual);
    EXPECT_EQ(machine.Held(), 1);
    EXPECT_TRUE(machine.groundVisual->gameObject()->activeSelf());

    // The log names each step with the angle it was taken at.
    std::vector<std::string> lines;
    for (const auto& entry : platform::Log::Captured())
        if (entry.level == LogLevel::Info) lines.push_back(entry.text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Upped ", 0), 0u) << lines[0];
    EXPECT_NEAR(std::stof(lines[0].substr(6)), 30, 1e-3);
    EXPECT_EQ(lines[1].rfind("Filled ", 0), 0u) << lines[1];
    EXPECT_NEAR(std::stof(lines[1].substr(7)), 85, 1e-3);
}

// The angle is the bucket's in the world: on a machine rolled 20 degrees about the bucket's
// axis, a bucket turned to 50 against the machine stands at 30 and counts as curled.
TEST(ScoopExcavator, AngleIsMeasuredInTheWorld) {
    Excavator machine;
    machine.Heap(3);
    machine.vehicle->transform()->SetEulerAngles({0, 30, 20});
    machine.MoveTo(kHeapAt);
    machine.ForwardAngle(50);
    EXPECT_EQ(machine.scoop->state, ScoopState::Upped);
}

// One unit per scooping movement, delivered between movements; once the last unit is taken the
// heap is no longer near, although the bucket still overlaps its collider.
TEST(ScoopExcavator, HeapOfThreeGivesOnePerMovementAndIsForgottenAfterTheLast) {
    Excavator machine;
    Content* heap = machine.Heap(3);
    for (int unit = 1; unit <= 3; ++unit) {
        machine.MoveTo(kHeapAt);
        ASSERT_EQ(machine.scoop->nearContent.get(), heap) << "unit " << unit;
        machine.ScoopMovement();
        EXPECT_EQ(heap->Count(), 3 - unit);
        EXPECT_EQ(machine.Held(), 1);
        machine.MoveTo(kZoneAt);
        machine.ForwardAngle(60);
        EXPECT_EQ(machine.deliveries.received.size(), static_cast<size_t>(unit));
        EXPECT_EQ(machine.storage->CurrentContent(), nullptr);
    }
    EXPECT_TRUE(heap->IsConsumed());
    EXPECT_TRUE(heap->gameObject()->activeSelf()) << "an empty heap keeps its object";

    // Forgotten already at the third pick-up, while still inside the heap.
    Excavator again;
    Content* small = again.Heap(1);
    again.MoveTo(kHeapAt);
    again.ScoopMovement();
    EXPECT_TRUE(small->IsConsumed());
    EXPECT_EQ(again.scoop->nearContent.get(), nullptr);
}

// An emptied heap still has its collider, so a bucket can come back into it: it must not give a
// unit it no longer has (which would make material out of nothing and a negative count).
TEST(ScoopExcavator, EmptiedHeapEnteredAgainGivesNothing) {
    Excavator machine;
    Content* heap = machine.Heap(1);
    machine.MoveTo(kHeapAt);
    machine.ScoopMovement();
    machine.MoveTo(kZoneAt);
    machine.ForwardAngle(60);
    ASSERT_EQ(machine.deliveries.received.size(), 1u);
    machine.MoveTo(kHeapAt);
    EXPECT_EQ(machine.scoop->nearContent.get(), heap);
    machine.ScoopMovement();
    EXPECT_EQ(heap->Count(), 0);
    EXPECT_EQ(machine.storage->CurrentContent(), nullptr);
}

// Touching two materials at once (a loader's bucket in a heap that brushes the ground): the
// latest contact is the one scooped from, and ending it hands back to the other one, still
// touched, instead of leaving the bucket touching nothing.
TEST(ScoopExcavator, OverlappingMaterialsKeepTheOneStillTouched) {
    Excavator machine;
    Content* cobbles = machine.Heap(3, ContentType::Ground, {0, 0, 0});
    Content* earth = machine.Heap(3, ContentType::Ground, {2.5f, 0, 0});
    machine.MoveTo({-1.5f, 0, 0}); // in the first heap only
    ASSERT_EQ(machine.scoop->nearContent.get(), cobbles);
    machine.MoveTo({1.2f, 0, 0}); // in both: the later contact is near
    ASSERT_EQ(machine.scoop->nearContent.get(), earth);
    machine.MoveTo({-1.5f, 0, 0}); // off the second again
    EXPECT_EQ(machine.scoop->nearContent.get(), cobbles);
    machine.ScoopMovement();
    EXPECT_EQ(cobbles->Count(), 2);
    EXPECT_EQ(earth->Count(), 3);
    machine.MoveTo(kNowhere);
    EXPECT_EQ(machine.scoop->nearContent.get(), nullptr);
}

// A bucket that cannot show the heap's material still takes the unit: it is lost.
TEST(ScoopExcavator, StorageWithoutVisualForTheTypeConsumesAndStaysEmpty) {
    Excavator machine;
    Content* heap = machine.Heap(2, ContentType::TrashWood);
    machine.MoveTo(kHeapAt);
    machine.ScoopMovement();
    EXPECT_EQ(heap->Count(), 1);
    EXPECT_EQ(machine.storage->CurrentContent(), nullptr);
    EXPECT_FALSE(machine.groundVisual->gameObject()->activeSelf());
    // Empty, so the next movement takes the last unit.
    machine.ForwardAngle(60);
    machine.ScoopMovement();
    EXPECT_TRUE(heap->IsConsumed());
    EXPECT_EQ(machine.scoop->nearContent.get(), nullptr);
    EXPECT_TRUE(machine.deliveries.received.empty());
}

// Dumping away from a zone resets the cycle but keeps the load; the next lift while loaded
// takes nothing; the dump that follows over a zone hands the unit over in one call.
TEST(ScoopExcavator, LoadStaysOutsideAZoneAndGoesWholeIntoOne) {
    Excavator machine;
    Content* heap = machine.Heap(3);
    machine.MoveTo(kHeapAt);
    machine.ScoopMovement();
    ASSERT_EQ(machine.Held(), 1);

    machine.MoveTo(kNowhere);
    machine.ForwardAngle(60);
    EXPECT_EQ(machine.scoop->state, ScoopState::Initialed);
    EXPECT_EQ(machine.Held(), 1);
    EXPECT_FALSE(machine.dust->isPlaying());

    // Over the zone: dumping alone does nothing now, the cycle has to be made again.
    machine.MoveTo(kZoneAt);
    machine.ForwardAngle(60);
    EXPECT_TRUE(machine.deliveries.received.empty());
    machine.ScoopMovement();
    EXPECT_EQ(machine.scoop->state, ScoopState::Filled);
    EXPECT_EQ(machine.Held(), 1) << "a loaded bucket picks up nothing";
    EXPECT_EQ(heap->Count(), 2);
    machine.ForwardAngle(60);
    EXPECT_EQ(machine.deliveries.received, std::vector<ContentType>{ContentType::Ground});
    EXPECT_TRUE(machine.dust->isPlaying());
    EXPECT_EQ(machine.storage->CurrentContent(), nullptr);
    EXPECT_FALSE(machine.groundVisual->gameObject()->activeSelf());
    EXPECT_EQ(machine.zone->GetContentType(), ContentType::Ground);
}

// The zone lights up while the bucket is over it, so the player knows a dump will count
// there; the light goes when the bucket leaves or is switched off over the zone.
TEST(ScoopExcavator, ZoneIsHighlightedWhileTheBucketIsOverIt) {
    Excavator machine;
    auto* light = GameObject::Create("Highlight", machine.zone->transform());
    light->SetActive(false);
    machine.zone->highlight = light;
    machine.MoveTo(kZoneAt);
    EXPECT_TRUE(light->activeSelf());
    machine.MoveTo(kNowhere);
    EXPECT_FALSE(light->activeSelf());
    machine.MoveTo(kZoneAt);
    ASSERT_TRUE(light->activeSelf());
    machine.bucket->SetActive(false);
    EXPECT_FALSE(light->activeSelf());
    EXPECT_EQ(machine.zone->ToolsOver(), 0);
}

// Emptying a loaded bucket where no zone takes the load keeps the load and tells the player
// where it has to go; a hint that never shows, or never goes, leaves the player guessing.
TEST(ScoopExcavator, EmptiedOutsideAZoneKeepsTheLoadAndHintsAtTheZone) {
    Excavator machine;
    auto* infoObject = GameObject::Create("Info");
    infoObject->AddComponent<platform::Text>();
    auto* info = infoObject->AddComponent<ScreenInfo>();
    auto* hint =
        GameObject::Create("Hint", infoObject->transform())->AddComponent<platform::Text>();
    hint->gameObject()->SetActive(false);
    info->hintText = hint;
    GUIController::Instance(); // the game's GUI, which finds the counter among its screens
    ASSERT_EQ(ScreenInfo::Find(), info);
    machine.Heap(3);
    machine.MoveTo(kHeapAt);
    machine.ScoopMovement();
    ASSERT_EQ(machine.Held(), 1);

    machine.MoveTo(kNowhere);
    machine.ForwardAngle(60);
    EXPECT_EQ(machine.Held(), 1);
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_EQ(hint->text, ScreenInfo::DUMP_OUTSIDE_HINT_KEY) << "no localisation: the key";
    machine.test.Simulate(ScreenInfo::HINT_TIME + 0.1f);
    EXPECT_FALSE(hint->gameObject()->activeSelf());

    machine.MoveTo(kZoneAt);
    machine.ScoopMovement();
    machine.ForwardAngle(60);
    EXPECT_EQ(machine.deliveries.received.size(), 1u);
    EXPECT_FALSE(hint->gameObject()->activeSelf()) << "a counted dump needs no hint";
}

// A truck body's zone rides on the truck's own body: bucket and zone are then two moving
// triggers, and the delivery must still reach it.
TEST(ScoopExcavator, DeliversIntoAZoneOnAnotherBody) {
    Excavator machine;
    Content* heap = machine.Heap(2);
    auto* truck = machine.zone->gameObject()->AddComponent<platform::Rigidbody>();
    truck->isKinematic = true;
    machine.MoveTo(kHeapAt);
    machine.ScoopMovement();
    ASSERT_EQ(heap->Count(), 1);
    machine.MoveTo(kZoneAt);
    EXPECT_EQ(machine.scoop->nearZone.get(), machine.zone);
    machine.ForwardAngle(60);
    EXPECT_EQ(machine.deliveries.received.size(), 1u);
    machine.MoveTo(kNowhere);
    EXPECT_EQ(machine.scoop->nearZone.get(), nullptr);
}

// Ground never runs out: every unit digs one crater of 10 m where the bucket is, and the
// terrain stays the material the bucket touches.
TEST(ScoopExcavator, TerrainDigsOneCraterPerUnitAndStaysNear) {
    Excavator machine;
    // 33 samples over 33 m (one a metre), 20 m of height range, flat at half of it.
    auto data = std::make_shared<platform::TerrainData>();
    data->SetHeightmapResolution(33);
    data->SetSize({33, 20, 33});
    data->SetAlphamapResolution(33, 2);
    std::vector<float> flat(33 * 33, 0.5f);
    data->SetHeights(0, 0, 33, 33, flat.data());
    auto* ground = GameObject::Create("Terrain");
    ground->transform()->SetPosition({-16, -10, -16}); // the surface at y 0, centred on 0
    ground->AddComponent<platform::Terrain>()->SetTerrainData(data);
    ground->AddComponent<platform::TerrainCollider>();
    auto* deformer = ground->AddComponent<TerrainDeformer>();
    deformer->SeedRandom(3);
    auto* earth = ground->AddComponent<Content>();
    earth->contentType = ContentType::Ground;
    earth->terrainContent = true;
    machine.test.Step();

    // A tall bucket reaching through the surface, so the craters do not end the contact.
    machine.bucket->GetComponent<platform::BoxCollider>()->size = {1, 12, 1};
    machine.MoveTo({4, 0, 0}); // above sample (20, 16)
    ASSERT_EQ(machine.scoop->nearContent.get(), earth);
    auto height = [&](int column, int row) { return data->GetHeightNormalized(column, row); };
    // At the crater's centre the ground drops by a third of its radius: 5 m / 3 of 20 m.
    const float centreDrop = 5.0f / 20.0f / 3.0f;

    machine.ScoopMovement();
    EXPECT_NEAR(height(20, 16), 0.5f - centreDrop, 1e-4f);
    EXPECT_LT(height(24, 16), 0.5f) << "4 m from the centre: inside the crater";
    EXPECT_FLOAT_EQ(height(26, 16), 0.5f) << "6 m from the centre: outside";
    EXPECT_FLOAT_EQ(height(20, 10), 0.5f);
    EXPECT_EQ(earth->Count(), 1);
    EXPECT_EQ(machine.scoop->nearContent.get(), earth);

    machine.MoveTo(kNowhere);
    machine.ForwardAngle(60); // no zone: the load stays, the cycle starts over
    machine.storage->Clear();
    machine.MoveTo({4, 0, 0});
    machine.ScoopMovement();
    EXPECT_NEAR(height(20, 16), 0.5f - 2 * centreDrop, 1e-4f) << "a second crater, no more";
    EXPECT_EQ(earth->Count(), 1);
    EXPECT_FALSE(earth->IsConsumed());
    EXPECT_EQ(machine.scoop->nearContent.get(), earth);
    EXPECT_EQ(machine.Held(), 1);
}

// Without a deformer in the scene, scooping ground still fills the bucket.
TEST(ScoopExcavator, TerrainWithoutDeformerStillFillsTheBucket) {
    Excavator machine;
    Content* earth = machine.Heap(0);
    earth->terrainContent = true;
    ASSERT_EQ(TerrainDeformer::Instance.get(), nullptr);
    machine.MoveTo(kHeapAt);
    machine.ScoopMovement();
    EXPECT_EQ(machine.Held(), 1);
    EXPECT_EQ(machine.scoop->nearContent.get(), earth);
    EXPECT_TRUE(TestWorld::Errors().empty());
}

// A bucket without a storage cannot hold anything: it says so once and leaves heaps alone.
TEST(ScoopExcavator, MissingStorageIsReportedAndTakesNothing) {
    Excavator machine(false);
    EXPECT_TRUE(TestWorld::Logged(
        LogLevel::Error, "Bucket: ExcavatorScoop needs a VisualContentStorage on its object; it "
                         "will not scoop"));
    Content* heap = machine.Heap(2);
    machine.MoveTo(kHeapAt);
    machine.ScoopMovement();
    EXPECT_EQ(heap->Count(), 2);
}

// With the default thresholds the door dumps above the angle it scoops at: over a heap that is
// also inside a zone it delivers in the frame after the pick-up.
TEST(ScoopQuarryDoor, PicksUpAndDeliversInTheNextFrameOverAZone) {
    Machine<QuarryExcavatorDoor> machine;
    Content* heap = machine.Heap(3, ContentType::Ground, kZoneAt);
    machine.MoveTo(kZoneAt);
    machine.ForwardAngle(70); // not yet curled enough
    EXPECT_EQ(machine.scoop->state, ScoopState::Initialed);
    machine.ForwardAngle(60);
    EXPECT_EQ(machine.scoop->state, ScoopState::Upped);
    machine.ForwardAngle(85);
    EXPECT_EQ(heap->Count(), 2);
    EXPECT_EQ(machine.Held(), 1);
    EXPECT_TRUE(machine.deliveries.received.empty());
    machine.test.Step();
    EXPECT_EQ(machine.deliveries.received, std::vector<ContentType>{ContentType::Ground});
    EXPECT_EQ(machine.scoop->state, ScoopState::Initialed);
    EXPECT_TRUE(machine.dust->isPlaying());
    // Every check logged its angle alone, from the frame the door reached the heap on.
    std::vector<float> angles;
    for (const auto& entry : platform::Log::Captured())
        if (entry.level == LogLevel::Info) angles.push_back(std::stof(entry.text));
    ASSERT_EQ(angles.size(), 5u);
    EXPECT_NEAR(angles[0], 90, 1e-3);
    EXPECT_NEAR(angles[1], 70, 1e-3);
    EXPECT_NEAR(angles[4], 85, 1e-3);

    // Thresholds are per door: a template may move them.
    Machine<QuarryExcavatorDoor> tuned;
    tuned.scoop->ANGLE_FOR_UPPED = 75;
    tuned.Heap(1);
    tuned.MoveTo(kHeapAt);
    tuned.ForwardAngle(70);
    EXPECT_EQ(tuned.scoop->state, ScoopState::Upped);
}

// A dipper's bottom door swings open on each delivery, stays open for its time and shuts
// again; a pick-up alone leaves it shut.
TEST(ScoopQuarryDoor, BottomDoorOpensOnEachDeliveryAndShutsAgain) {
    Machine<QuarryExcavatorDoor> machine;
    auto* door = GameObject::Create("Door", machine.bucket->transform())->transform();
    machine.scoop->door = door;
    machine.test.Step();
    machine.Heap(3, ContentType::Ground, kZoneAt);
    machine.MoveTo(kZoneAt);
    machine.ForwardAngle(60);
    machine.ForwardAngle(85);
    ASSERT_EQ(machine.Held(), 1);
    EXPECT_EQ(machine.scoop->DoorOpening(), 0) << "a pick-up leaves it shut";
    machine.test.Step();
    ASSERT_EQ(machine.deliveries.received.size(), 1u);
    machine.test.Step(30); // 0.6 s: open at 150 degrees a second
    EXPECT_FLOAT_EQ(machine.scoop->DoorOpening(), 1);
    EXPECT_NEAR(door->localEulerAngles().z, 360 + machine.scoop->doorOpenAngle, 0.05f);
    machine.test.Step(50); // held open 1.5 s in all
    EXPECT_GT(machine.scoop->DoorOpening(), 0);
    machine.test.Step(60);
    EXPECT_EQ(machine.scoop->DoorOpening(), 0);
    EXPECT_LT(platform::Quaternion::Angle(door->localRotation(), platform::Quaternion::identity()),
              0.01f);
}

// No cycle, but one unit at a time: held past the threshold in a heap the loader takes one unit
// and the next only after delivering and turning past the threshold in the heap again.
TEST(ScoopFrontLoader, OneUnitPerCycle) {
    Machine<FrontalLoaderScoop> machine;
    Content* heap = machine.Heap(3);
    machine.MoveTo(kHeapAt);
    machine.RightTurn(30); // not past the threshold
    EXPECT_EQ(heap->Count(), 3);
    for (int frame = 0; frame < 10; ++frame)
        machine.RightTurn(40);
    EXPECT_EQ(heap->Count(), 2);
    EXPECT_EQ(machine.Held(), 1);

    // Turned the other way outside a zone: kept.
    machine.MoveTo(kNowhere);
    machine.RightTurn(-35);
    EXPECT_EQ(machine.Held(), 1);
    // Over the zone: delivered; back in the heap, held level: nothing yet.
    machine.MoveTo(kZoneAt);
    EXPECT_EQ(machine.deliveries.received.size(), 1u) << "still turned past the give threshold";
    EXPECT_EQ(machine.storage->CurrentContent(), nullptr);
    machine.RightTurn(0);
    machine.MoveTo(kHeapAt);
    EXPECT_EQ(heap->Count(), 2);
    machine.RightTurn(40);
    EXPECT_EQ(heap->Count(), 1);
    EXPECT_EQ(machine.Held(), 1);
}

// A bucket as a machine template writes it: every reference lands on the copy's own objects,
// and the quarry door's thresholds and states are read by name.
TEST(ScoopTemplate, FieldsReadFromTemplateData) {
    TestWorld test;
    test.WriteContent("templates/bucket.json", R"({ "name": "Arm",
        "components": [ { "type": "Rigidbody", "isKinematic": true, "useGravity": false } ],
        "children": [
          { "name": "Bucket", "components": [
              { "type": "BoxCollider", "isTrigger": true },
              { "type": "VisualContentStorage", "contentVisuals": ["#load"] },
              { "type": "ExcavatorScoop", "groundParticle": "#dust" } ],
            "children": [
              { "name": "Load", "id": "load", "active": false,
                "components": [ { "type": "Content", "contentType": "Ground" } ] },
              { "name": "Dust", "id": "dust",
                "components": [ { "type": "ParticleSystem", "playOnAwake": false } ] } ] },
          { "name": "Door", "components": [
              { "type": "VisualContentStorage" },
              { "type": "QuarryExcavatorDoor", "ANGLE_FOR_UPPED": 60, "ANGLE_FOR_DOWNED": 100,
                "state": "Filled" } ] } ] })");
    platform::Template* source = platform::Resources::LoadTemplate("templates/bucket.json");
    ASSERT_NE(source, nullptr);
    GameObject* first = platform::Instantiate(*source);
    GameObject* second = platform::Instantiate(*source);
    ASSERT_TRUE(first && second);
    for (GameObject* arm : {first, second}) {
        platform::Transform* bucket = arm->transform()->Find("Bucket");
        ASSERT_NE(bucket, nullptr);
        auto* scoop = bucket->gameObject()->GetComponent<ExcavatorScoop>();
        ASSERT_NE(scoop, nullptr);
        EXPECT_EQ(scoop->contentStorage.get(),
                  bucket->gameObject()->GetComponent<VisualContentStorage>());
        EXPECT_EQ(scoop->contentStorage->contentVisuals.at(0)->gameObject(),
                  bucket->Find("Load")->gameObject());
        EXPECT_EQ(scoop->groundParticle->gameObject(), bucket->Find("Dust")->gameObject());
        EXPECT_EQ(scoop->state, ScoopState::Initialed);
        auto* door =
            arm->transform()->Find("Door")->gameObject()->GetComponent<QuarryExcavatorDoor>();
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->ANGLE_FOR_UPPED, 60);
        EXPECT_EQ(door->ANGLE_FOR_FILLED, 80);
        EXPECT_EQ(door->ANGLE_FOR_DOWNED, 100);
        EXPECT_EQ(door->state, ScoopState::Filled);
    }
    EXPECT_TRUE(TestWorld::Errors().empty());
}
