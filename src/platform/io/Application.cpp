/*
 * Keeps a few process-wide settings behind one mutex and passes other requests on to the paths,
 * the system language and the current world. Setters and getters lock for each call, so values set
 * at startup can be read from other threads.
 */
#include "platform/io/Application.h"

#include "platform/core/World.h"

#include "platform/io/Paths.h"
#include "platform/io/SystemLanguage.h"

#include <mutex>

namespace platform {

namespace {

constexpr const char* DEFAULT_VERSION = "0.0.0";

struct ApplicationState {
    // Not recursive: code holding it must not call another locking method of Application, or it
    // would deadlock.
    std::mutex mutex;
    bool isDebugBuild = false;
    std::string version = DEFAULT_VERSION;
    std::string systemLanguageOverride;
};

ApplicationState& State() {
    static ApplicationState state;
    return state;
}

} // namespace

bool Application::isDebugBuild() {
    std::lock_guard lock(State().mutex);
    return State().isDebugBuild;
}

void Application::SetDebugBuild(bool isDebug) {
    std::lock_guard lock(State().mutex);
    State().isDebugBuild = isDebug;
}

std::string Application::identifier() { return "org.groundwork.game"; }

std::string Application::version() {
    std::lock_guard lock(State().mutex);
    // The copy is made before the lock is released, so the caller never shares the guarded string.
    return State().version;
}

void Application::SetVersion(const std::string& version) {
    std::lock_guard lock(State().mutex);
    State().version = version;
}

std::string Application::persistentDataPath() { return Paths::DataFolder(); }

std::string Application::systemLanguage() {
    {
        // The inner block releases the lock before the system is asked for its language.
        std::lock_guard lock(State().mutex);
        if (!State().systemLanguageOverride.empty()) return State().systemLanguageOverride;
    }
    return SystemLanguage();
}

void Application::SetSystemLanguage(const std::string& languageName) {
    std::lock_guard lock(State().mutex);
    State().systemLanguageOverride = languageName;
}

void Application::Quit() {
    // Without a current world this does nothing.
    if (World* world = World::CurrentOrNull()) world->Quit();
}

void Application::ResetForTests() {
    std::lock_guard lock(State().mutex);
    State().isDebugBuild = false;
    State().version = DEFAULT_VERSION;
    State().systemLanguageOverride.clear();
}

} // namespace platform
