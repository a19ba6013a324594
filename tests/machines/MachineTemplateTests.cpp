/*
 * Checks that vehicle templates written as JSON come out of Instantiate with their component
 * references filled in. Three small templates are written to the test content, then each is
 * loaded, instantiated and inspected through its controller's fields. A "#id" string names an
 * object elsewhere in the same template, and the field receives the matching part of that object.
 * The world is never stepped, so everything checked here is in place as soon as Instantiate
 * returns.
 */
#include "machines/bucket_wheel/ExcavatorQuarryController.h"
#include "machines/bulldozer/BulldozerControl.h"
#include "machines/excavator/ExcavatorController.h"
#include "materials/scoops/KDMScoopControl.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::GameObject;
using platform::Resources;
using testing_support::TestWorld;

// Vehicle templates wire the machines by reference: joints, belts (by their renderers), the
// sound, the bucket wheel, and the bulldozer's list of belts.
TEST(MachineTemplates, MachinesAreWiredFromTemplateData) {
    platform::AudioDevice::SetSilent(true);
    TestWorld test;
    // The root's components refer to ids that appear only later, under "children", so references
    // have to resolve once the whole tree is known. Ids are lower case and names capitalised,
    // which keeps the two apart in the checks below.
    test.WriteContent("templates/excavator.json", R"({ "name": "Excavator",
        "components": [
          { "type": "Car", "carType": "Excavator" },
          { "type": "Rigidbody", "mass": 20000, "useGravity": false },
          { "type": "ExcavatorController", "holeArm": "#boom", "smallArm": "#arm",
            "scoop": "#bucket", "tower": "#tower", "leftTrack": "#left", "rightTrack": "#right",
            "armInputAxis": "ExcavatorArm", "smallArmInputAxis": "ExcavatorSmallArm",
            "scoopInputAxis": "ExcavatorScoop", "speedOfArm": 25, "scoopMaxAngle": 60,
            "hydraulicSound": "#sound" } ],
        "children": [
          { "name": "Tower", "id": "tower", "children": [
            { "name": "Boom", "id": "boom", "children": [
              { "name": "Arm", "id": "arm", "children": [ { "name": "Bucket", "id": "bucket" } ] } ] } ] },
          { "name": "Left", "id": "left", "components": [ { "type": "MeshRenderer" } ] },
          { "name": "Right", "id": "right", "components": [ { "type": "MeshRenderer" } ] },
          { "name": "Sound", "id": "sound",
            "components": [ { "type": "AudioSource", "loop": true, "playOnAwake": false } ] } ] })");
    // "#head" is used twice: as the scoop and as the scoop control. The type of the receiving
    // field decides which part of the object it gets.
    test.WriteContent("templates/wheel.json", R"({ "name": "Wheel",
        "components": [
          { "type": "Car", "carType": "ExcavatorQuarry" },
          { "type": "ExcavatorQuarryController", "scoop": "#head", "tower": "#tower",
            "smallArmInputAxis": "ExcavatorSmallArm", "scoopControl": "#head" } ],
        "children": [ { "name": "Tower", "id": "tower", "children": [
          { "name": "Head", "id": "head", "components": [ { "type": "KDMScoopControl" } ] } ] } ] })");
    // Here the references sit in an array, so each element has to be resolved, not just single
    // fields.
    test.WriteContent("templates/dozer.json", R"({ "name": "Dozer",
        "components": [ { "type": "BulldozerControl", "trackMaterials": ["#a", "#b"] } ],
        "children": [
          { "name": "A", "id": "a", "components": [ { "type": "MeshRenderer" } ] },
          { "name": "B", "id": "b", "components": [ { "type": "MeshRenderer" } ] } ] })");

    GameObject* excavatorObject =
        platform::Instantiate(*Resources::LoadTemplate("templates/excavator.json"));
    ASSERT_NE(excavatorObject, nullptr) << testing::PrintToString(TestWorld::Errors());
    auto* excavator = excavatorObject->GetComponent<ExcavatorController>();
    ASSERT_NE(excavator, nullptr);
    // Tower is the first child in the JSON. Comparing pointers shows that the reference leads to
    // this instance's own child, not merely to something of the same name.
    auto* tower = excavatorObject->transform()->GetChild(0);
    EXPECT_EQ(excavator->tower.get(), tower);
    EXPECT_EQ(excavator->scoop->gameObject()->name, "Bucket");
    EXPECT_EQ(excavator->leftTrack->gameObject()->name, "Left");
    EXPECT_EQ(excavator->rightTrack->gameObject()->name, "Right");
    EXPECT_EQ(excavator->hydraulicSound->gameObject()->name, "Sound");
    EXPECT_EQ(excavator->scoopInputAxis, "ExcavatorScoop");
    EXPECT_EQ(excavator->speedOfArm, 25);
    EXPECT_EQ(excavator->scoopMaxAngle, 60);
    // speedOfScoop is absent from the JSON, so this expectation follows the component's default
    // and changes with it.
    EXPECT_EQ(excavator->speedOfScoop, 50) << "defaults stay where the template is silent";

    GameObject* wheelObject =
        platform::Instantiate(*Resources::LoadTemplate("templates/wheel.json"));
    ASSERT_NE(wheelObject, nullptr) << testing::PrintToString(TestWorld::Errors());
    auto* wheel = wheelObject->GetComponent<ExcavatorQuarryController>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_NE(wheel->scoopControl.get(), nullptr);
    // The controller's JSON entry gives no vehicle type; the value can only come from the Car on
    // the same object.
    EXPECT_EQ(wheel->typeOfVehicle, CarType::ExcavatorQuarry) << "read from the Car on creation";

    GameObject* dozerObject =
        platform::Instantiate(*Resources::LoadTemplate("templates/dozer.json"));
    ASSERT_NE(dozerObject, nullptr) << testing::PrintToString(TestWorld::Errors());
    auto* dozer = dozerObject->GetComponent<BulldozerControl>();
    // The size is asserted first because the next line indexes the second element, whose name also
    // shows that the list keeps its order.
    ASSERT_EQ(dozer->trackMaterials.size(), 2u);
    EXPECT_EQ(dozer->trackMaterials[1]->gameObject()->name, "B");
    // Checked last so that it covers the loading and wiring of all three templates.
    EXPECT_TRUE(TestWorld::Errors().empty()) << testing::PrintToString(TestWorld::Errors());
}
