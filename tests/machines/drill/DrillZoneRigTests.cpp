/*
 * Lowers the drill of each shipped rig through a drill zone and checks what the zone reports and
 * what state the rig ends in. The triggers are placed under the drill's actual position, then a
 * single lever event starts the descent and the world is stepped until the listener has two calls.
 */
#include "gui/GUIController.h"
#include "machines/drill/DrillRigControl.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Instantiate.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/CarController.h"
#include "zones/DrillMaxLevel.h"
#include "zones/DrillZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Construction;
using platform::GameObject;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

// Keeps the calls in order of arrival, so one comparison catches a wrong order as well as a
// repeated entry.
struct DrillRecorder : IDrillListener {
    std::vector<std::string> calls;
    void OnEnterDrillZone() override { calls.push_back("enter"); }
    void OnDrilled() override { calls.push_back("drilled"); }
};

// The position is set in world space after parenting, so a child trigger also lands at the given
// point.
platform::BoxCollider* Trigger(const char* name, const Vector3& at, const Vector3& size,
                               platform::Transform* parent = nullptr) {
    auto* object = GameObject::Create(name, parent);
    object->transform()->SetPosition(at);
    auto* box = object->AddComponent<platform::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return box;
}

} // namespace

// The shipped rigs drill a hole a drill zone counts: a zone on the ground below the drill
// and its depth trigger 1.5 m down report the entry and the depth as the player holds the
// drill lever down; the rig is then drilled in and holds the mode switch.
TEST(DrillZoneWithRig, TheShippedRigsDrillAHoleTheZoneCounts) {
    const struct {
        const char* machine;
        const char* drillTag;
    } rigs[] = {{"PileDriver", "PileDriverDrill"}, {"DrillCar", "DrillCarDrill"}};
    for (const auto& rig : rigs) {
        SCOPED_TRACE(rig.machine);
        TestWorld test;
        testing_support::UseShippedContent();
        platform::AudioDevice::SetSilent(true);
        platform::AxisRegistry::Joystick().Clear();
        auto* gui = test.Make<GUIController>("GUIController");
        auto* cars = test.Make<CarController>("CarController");
        platform::Template* source = platform::Resources::LoadTemplate(
            std::string("templates/cars/") + rig.machine + ".json");
        ASSERT_NE(source, nullptr) << testing::PrintToString(TestWorld::Errors());
        GameObject* machine = platform::Instantiate(*source);
        // This world has no ground, so the body is made kinematic to stay at its spawn height;
        // only the lever then changes the drill's depth.
        machine->GetComponent<platform::Rigidbody>()->SetIsKinematic(true);
        auto* control = machine->GetComponent<DrillRigControl>();
        ASSERT_NE(control, nullptr);
        test.Step();

        Vector3 drill = control->drill->position();
        auto* zone = Trigger("DrillZone", {drill.x, 0, drill.z}, {2, 1, 2})
                         ->gameObject()
                         ->AddComponent<DrillZone>();
        // This trigger spans -1.75 to -1.25 in height and the zone -0.5 to 0.5, so a descending
        // drill meets the zone first.
        Trigger("Depth", {drill.x, -1.5f, drill.z}, {2, 0.5f, 2}, zone->transform())
            ->gameObject()
            ->AddComponent<DrillMaxLevel>();
        DrillRecorder listener;
        zone->AddReceiveListener(&listener);
        test.Step();

        // One event is enough: the rig keeps the last lever value, and 0 lies below the dead band,
        // which means down.
        gui->RaiseGuiEvent(rig.drillTag, 0.0f);
        // The frame cap ends the wait if a report never comes; the comparison below then fails.
        for (int frame = 0; frame < 1500 && listener.calls.size() < 2; ++frame)
            test.Step();
        EXPECT_EQ(listener.calls, (std::vector<std::string>{"enter", "drilled"}));
        // The lever is still down. The rig's drilled-in state follows its own block depth, not the
        // zone's trigger, so it gets more frames to reach that.
        test.Step(200);
        EXPECT_TRUE(control->isDrilled);
        EXPECT_TRUE(cars->BlockedDriveMode());
        EXPECT_TRUE(TestWorld::Errors().empty()) << testing::PrintToString(TestWorld::Errors());
    }
}
