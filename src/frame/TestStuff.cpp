/*
 * Sets the game's time scale to half, normal, double or fourfold speed through methods registered
 * by name.
 */
#include "frame/TestStuff.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/io/Application.h"

namespace Construction {

GW_REFLECT(TestStuff) {
    t.Method("TimeSet05", &TestStuff::TimeSet05);
    t.Method("TimeSet1", &TestStuff::TimeSet1);
    t.Method("TimeSet2", &TestStuff::TimeSet2);
    t.Method("TimeSet4", &TestStuff::TimeSet4);
}

void TestStuff::Start() {
    // Switches off the whole object, not just this component, so the rest of the panel on it goes
    // too.
    if (!platform::Application::isDebugBuild()) gameObject()->SetActive(false);
}

void TestStuff::TimeSet05() { platform::Time::SetTimeScale(0.5f); }
void TestStuff::TimeSet1() { platform::Time::SetTimeScale(1.0f); }
void TestStuff::TimeSet2() { platform::Time::SetTimeScale(2.0f); }
void TestStuff::TimeSet4() { platform::Time::SetTimeScale(4.0f); }

} // namespace Construction
