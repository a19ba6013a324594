#include "materials/Content.h"
#include "materials/VisualContentStorage.h"
#include "materials/scoops/ExcavatorScoop.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ToolFillIndicator.h"
#include "support/TestWorld.h"
#include "vehicles/Car.h"
#include "vehicles/CarController.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::GameObject;
using testing_support::TestWorld;

namespace {

/// A vehicle with a bucket that can show one load of ground.
VisualContentStorage* Bucket(TestWorld& test, Car* car) {
    auto* bucket = GameObject::Create("Bucket", car->transform());
    auto* storage = bucket->AddComponent<VisualContentStorage>();
    auto* visual = GameObject::Create("Ground", bucket->transform());
    auto* ground = visual->AddComponent<Content>();
    ground->contentType = ContentType::Ground;
    storage->contentVisuals.emplace_back(ground);
    bucket->AddComponent<ExcavatorScoop>();
    test.Step();
    return storage;
}

} // namespace

// The gauge follows the bucket of the vehicle driven now: full while it holds its load, empty
// once delivered, and a vehicle swap shows the new vehicle's bucket rather than the old one's.
TEST(ToolFillIndicator, FollowsTheLoadOfTheCurrentVehiclesBucket) {
    TestWorld test;
    auto* cars = test.Make<CarController>("CarController");
    auto* excavator = test.Make<Car>("Excavator");
    auto* other = test.Make<Car>("Other");
    VisualContentStorage* bucket = Bucket(test, excavator);
    VisualContentStorage* otherBucket = Bucket(test, other);
    cars->currentCar = excavator;

    auto* panel = test.Make<ToolFillIndicator>("ToolFill");
    panel->bar = test.Make<platform::Image>("Bar");
    panel->bar->fillAmount = 0;
    panel->label = test.Make<platform::Text>("Label");
    test.Step();
    EXPECT_EQ(panel->label->text, ToolFillIndicator::EMPTY_KEY);

    bucket->Init(ContentType::Ground, 1);
    test.Step();
    EXPECT_GT(panel->bar->fillAmount, 0);
    EXPECT_LT(panel->bar->fillAmount, 1) << "the bar grows rather than jumps";
    test.Simulate(0.5f);
    EXPECT_FLOAT_EQ(panel->bar->fillAmount, 1);
    EXPECT_EQ(panel->label->text, ToolFillIndicator::FULL_KEY);

    cars->currentCar = other; // its bucket is empty
    test.Simulate(0.5f);
    EXPECT_EQ(panel->tool.get(), other->GetComponentInChildren<ScoopControl>());
    EXPECT_FLOAT_EQ(panel->bar->fillAmount, 0);
    otherBucket->Init(ContentType::Ground, 1);
    bucket->Clear();
    test.Simulate(0.5f);
    EXPECT_FLOAT_EQ(panel->bar->fillAmount, 1);
}
