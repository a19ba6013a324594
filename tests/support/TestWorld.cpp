/*
 * Gives one test its own world, content folder and captured log, and records the order in which
 * components receive their lifecycle calls. The constructor prepares log, folder and resource root
 * before it creates the world; the destructor takes the world down before the rest. Recorders
 * append to one process-wide list that a new TestWorld empties, so two worlds alive together share
 * it.
 */
#include "support/TestWorld.h"

#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

#include <fstream>
#include <random>

namespace testing_support {

using namespace platform;

TestWorld::TestWorld(float frameTime) : frameTime_(frameTime) {
    Log::SetConsole(false);
    Log::StartCapture();
    std::random_device random;
    // Two random numbers in the name keep test processes that run side by side out of each other's
    // folder.
    content_ = std::filesystem::temp_directory_path() /
               ("groundwork-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(content_);
    Resources::SetContentRoot(content_.string());
    Resources::ClearCache();
    Calls().clear();
    world_ = std::make_unique<World>();
}

TestWorld::~TestWorld() {
    // The world goes first, so what its objects log while being destroyed is still captured.
    world_.reset();
    Resources::ClearCache();
    // With an error code, a folder that cannot be deleted stays behind instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(content_, ignored);
    Log::StopCapture();
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        world_->RunFrame(frameTime_);
}

void TestWorld::Simulate(float seconds) {
    // Rounds to the nearest frame: 1 s at 0.02 s is 50 frames even if the division lands just
    // below 50.
    int frames = static_cast<int>(seconds / frameTime_ + 0.5f);
    Step(frames);
}

void TestWorld::WriteContent(const std::string& path, const std::string& text) {
    auto full = content_ / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
    // A file written twice in one test must be read anew.
    Resources::ClearCache();
}

std::vector<std::string> TestWorld::Errors() {
    std::vector<std::string> errors;
    for (const auto& entry : Log::Captured())
        if (entry.level == LogLevel::Error) errors.push_back(entry.text);
    return errors;
}

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

GW_REFLECT(Recorder) {
    t.Field("label", &Recorder::label);
    t.Field("counter", &Recorder::counter);
    t.Field("other", &Recorder::other);
    t.Field("otherRecorder", &Recorder::otherRecorder);
    t.Field("onCount", &Recorder::onCount);
    t.Method("Count", &Recorder::Count);
    t.Method("Add", &Recorder::Add);
}

void Recorder::Record(const char* call) {
    Calls().push_back((label.empty() ? gameObject()->name : label) + ":" + call);
}

void Recorder::Awake() {
    Record("Awake");
    // The hook runs after the record, so calls it causes are listed behind this one.
    if (onAwake) onAwake(*this);
}
void Recorder::OnEnable() { Record("OnEnable"); }
void Recorder::Start() {
    Record("Start");
    if (onStart) onStart(*this);
}
void Recorder::FixedUpdate() { Record("FixedUpdate"); }
void Recorder::Update() {
    Record("Update");
    if (onUpdate) onUpdate(*this);
}
void Recorder::LateUpdate() { Record("LateUpdate"); }
void Recorder::OnDisable() {
    Record("OnDisable");
    if (onDisable) onDisable(*this);
}
void Recorder::OnDestroy() {
    Record("OnDestroy");
    if (onDestroy) onDestroy(*this);
}
void Recorder::OnApplicationQuit() { Record("OnApplicationQuit"); }

} // namespace testing_support
