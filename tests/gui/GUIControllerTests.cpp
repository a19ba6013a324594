#include "gui/GUIController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/BackAction.h"
#include "platform/input/Input.h"
#include "screens/ScreenPause.h"
#include "support/TestWorld.h"
#include "vehicles/controls/ScreenCarsControl.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::Audio;
using platform::GameObject;
using platform::LogLevel;
using platform::Time;
using testing_support::TestWorld;

namespace Construction {

/// Screens of the tests; each counts how often it was shown.
class ScreenProbe : public Screen {
    GW_OBJECT(ScreenProbe, Screen)
public:
    int shown = 0;
    float scaleAtShow = -1; ///< time scale while OnShow ran
    void OnShow() override {
        ++shown;
        scaleAtShow = platform::Time::timeScale();
    }
};
GW_REFLECT(ScreenProbe) {}

class ScreenPauseProbe : public ScreenProbe {
    GW_OBJECT(ScreenPauseProbe, ScreenProbe)
};
GW_REFLECT(ScreenPauseProbe) {}

class ScreenAbsent : public Screen {
    GW_OBJECT(ScreenAbsent, Screen)
};
GW_REFLECT(ScreenAbsent) {}

} // namespace Construction

namespace {

// A manager with three screens, each on its own canvas object: game (not pausing),
// pause and map (both pausing).
struct Screens {
    TestWorld test;
    GUIController* gui = nullptr;
    ScreenProbe* game = nullptr;
    ScreenPauseProbe* pause = nullptr;
    ScreenPauseProbe* map = nullptr;

    Screens() {
        game = Add<ScreenProbe>("Game", false);
        pause = Add<ScreenPauseProbe>("Pause", true);
        map = Add<ScreenPauseProbe>("Map", true);
        gui = GUIController::Instance();
        Time::SetTimeScale(1);
        Audio::SetPaused(false);
    }
    ~Screens() {
        Time::SetTimeScale(1);
        Audio::SetPaused(false);
    }
    template <class T> T* Add(const char* name, bool pauses) {
        GameObject* canvas = GameObject::Create(std::string(name) + "Canvas");
        T* screen = canvas->AddComponent<T>();
        screen->canvases.emplace_back(canvas);
        screen->screenPauseGame = pauses;
        return screen;
    }
    static bool Visible(Screen* screen) { return screen->gameObject()->activeSelf(); }
};

} // namespace

TEST(GUIController, CollectsTheScreensOfTheSceneInOrder) {
    Screens s;
    ASSERT_EQ(s.gui->screens.size(), 3u);
    EXPECT_EQ(s.gui->FindScreen<ScreenPauseProbe>(), s.pause);
    EXPECT_EQ(s.gui->FindScreenWithCast<ScreenProbe>(), s.game); // derived types match too
    EXPECT_EQ(s.gui->FindScreenWithCast<ScreenAbsent>(), nullptr);
    s.gui->RemoveScreen(s.game);
    EXPECT_EQ(s.gui->FindScreenWithCast<ScreenProbe>(), s.pause);
    s.gui->AddScreen(s.game);
    EXPECT_EQ(s.gui->screens.back().get(), s.game);
}

TEST(GUIController, ShowingHidesTheOthersAndPausesForPausingScreens) {
    Screens s;
    s.gui->showScreen(s.game);
    EXPECT_TRUE(Screens::Visible(s.game));
    EXPECT_FALSE(Screens::Visible(s.pause));
    EXPECT_EQ(Time::timeScale(), 1);

    s.gui->showScreen<ScreenPauseProbe>();
    EXPECT_TRUE(s.gui->isActiveScreen<ScreenPauseProbe>());
    EXPECT_FALSE(Screens::Visible(s.game));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Audio::paused());

    // Pausing screen over pausing screen: resumed and paused again in one step.
    s.gui->showScreen(s.map);
    EXPECT_EQ(s.map->scaleAtShow, 1);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Audio::paused());
    EXPECT_EQ(s.gui->activeScreen.get(), s.map);
    EXPECT_EQ(s.gui->lastActiveScreen.get(), s.pause);

    // A screen that does not pause lets time and audio run again.
    s.gui->showScreen(s.game);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Audio::paused());
}

TEST(GUIController, RestoreScreenIsASingleSlot) {
    Screens s;
    s.gui->RestoreScreen(); // nothing to restore
    EXPECT_EQ(s.gui->activeScreen.get(), nullptr);
    s.gui->showScreen(s.game);
    s.gui->showScreen(s.pause);
    s.gui->RestoreScreen();
    EXPECT_EQ(s.gui->activeScreen.get(), s.game);
    EXPECT_TRUE(Screens::Visible(s.game));
    EXPECT_EQ(Time::timeScale(), 1);
    s.gui->RestoreScreen();
    EXPECT_EQ(s.gui->activeScreen.get(), s.pause);
    EXPECT_EQ(Time::timeScale(), 0);

    // The active screen shown again runs OnShow again and becomes its own last screen.
    int shown = s.pause->shown;
    s.gui->showScreen(s.pause);
    EXPECT_EQ(s.pause->shown, shown + 1);
    EXPECT_EQ(s.gui->lastActiveScreen.get(), s.pause);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST(GUIController, RestoreLeadsBackToTheScreenTheSceneOpenedWith) {
    Screens s;
    s.pause->Hide();
    s.map->Hide(); // the scene opens on the game screen without showing it through the manager
    s.gui->showScreen(s.map);
    EXPECT_EQ(s.gui->lastActiveScreen.get(), s.game);
    s.gui->RestoreScreen();
    EXPECT_EQ(s.gui->activeScreen.get(), s.game);
    EXPECT_TRUE(Screens::Visible(s.game));
    EXPECT_FALSE(Screens::Visible(s.map));
}

TEST(GUIController, MissingScreensChangeNothing) {
    Screens s;
    s.gui->showScreen(s.pause);
    s.gui->showScreen<ScreenAbsent>();
    EXPECT_EQ(TestWorld::Errors(),
              (std::vector<std::string>{"Not found screen ScreenAbsent to show"}));
    EXPECT_TRUE(Screens::Visible(s.pause));
    EXPECT_EQ(Time::timeScale(), 0);

    // A screen instance the manager does not hold: nothing happens, no message.
    ScreenProbe* stranger = s.Add<ScreenProbe>("Stranger", false);
    s.gui->showScreen(stranger);
    EXPECT_EQ(s.gui->activeScreen.get(), s.pause);
    EXPECT_EQ(TestWorld::Errors().size(), 1u);
    EXPECT_EQ(stranger->shown, 0);
    EXPECT_FALSE(s.gui->isActiveScreen<ScreenAbsent>());
}

TEST(GUIController, HideAllScreensResumesButKeepsTheActiveScreenNamed) {
    Screens s;
    s.gui->showScreen(s.pause);
    s.gui->HideAllScreens();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Audio::paused());
    for (Screen* screen :
         {static_cast<Screen*>(s.game), static_cast<Screen*>(s.pause), static_cast<Screen*>(s.map)})
        EXPECT_FALSE(Screens::Visible(screen));
    EXPECT_EQ(s.gui->activeScreen.get(), s.pause);
}

// A scene left while one of its screens pauses the game (a contract started from the
// victory screen) must not hand the pause on to the next scene; a pause it did not make
// (an advert's) is not its to lift.
TEST(GUIController, DestroyedWhilePausedLetsTimeAndSoundRunAgain) {
    {
        Screens s;
        s.gui->showScreen(s.pause);
        platform::DestroyImmediate(s.gui->gameObject());
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(Audio::paused());
    }
    {
        Screens s;
        s.gui->showScreen(s.game);
        Time::SetTimeScale(0);
        platform::DestroyImmediate(s.gui->gameObject());
        EXPECT_EQ(Time::timeScale(), 0);
    }
}

namespace {

// The back action as the window raises it for Escape.
void PressEscape() { platform::BackAction().Invoke(); }

// A gamepad button pressed for one frame and let go over the next.
void PressPad(TestWorld& test, const char* button) {
    platform::Input::InjectGamepadButton(button, true);
    test.Step();
    platform::Input::InjectGamepadButton(button, false);
    test.Step();
}

} // namespace

TEST(GUIControllerBack, ClosesTheScreensDialogsLastListedFirstThenRunsItsBackCall) {
    Screens s;
    GameObject* canvas = s.game->gameObject();
    GameObject* first = GameObject::Create("First", canvas->transform());
    GameObject* second = GameObject::Create("Second", canvas->transform());
    s.game->popups = {first, second};
    // Back on the game screen, once its dialogs are closed, shows the map.
    platform::EventCall toMap;
    toMap.target = s.gui->gameObject();
    toMap.component = "GUIController";
    toMap.method = "ShowScreenByName";
    toMap.argument = std::string("MapCanvas");
    s.game->onBack.calls.push_back(toMap);
    s.gui->showScreen(s.game);

    PressEscape();
    EXPECT_FALSE(second->activeSelf());
    EXPECT_TRUE(first->activeSelf());
    PressEscape();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(Screens::Visible(s.game));
    PressEscape();
    EXPECT_EQ(s.gui->activeScreen.get(), s.map);

    // A screen with no dialog open and nothing bound to back stays as it is.
    PressEscape();
    EXPECT_EQ(s.gui->activeScreen.get(), s.map);
    EXPECT_TRUE(Screens::Visible(s.map));
}

TEST(GUIControllerBack, InAMissionBackOpensThePauseAndClosesItAgain) {
    // Driving (a control panel on show), and with nothing on show at all (the briefing was
    // read and hidden): the pause resumes to where the player was.
    for (bool driving : {true, false}) {
        SCOPED_TRACE(driving ? "driving" : "no screen on show");
        Screens s;
        auto* drive = s.Add<ScreenCarsControl>("Drive", false);
        auto* pause = s.Add<ScreenPause>("PauseScreen", true);
        s.gui->AddScreen(drive);
        s.gui->AddScreen(pause);
        s.gui->backScreen = pause;
        s.gui->showScreen(driving ? static_cast<Screen*>(drive) : s.game);
        if (!driving) s.gui->HideAllScreens();

        PressEscape();
        EXPECT_EQ(s.gui->activeScreen.get(), pause);
        EXPECT_TRUE(Screens::Visible(pause));
        EXPECT_EQ(Time::timeScale(), 0);
        PressEscape();
        EXPECT_FALSE(Screens::Visible(pause));
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(Screens::Visible(drive), driving);
        EXPECT_FALSE(Screens::Visible(s.game)) << "a hidden screen stays hidden";
    }
}

TEST(GUIControllerBack, GamepadBAndBackGoBackExceptWhereTheyWorkTheMachine) {
    Screens s;
    platform::Input::Install(s.test.world());
    auto* drive = s.Add<ScreenCarsControl>("Drive", false);
    auto* pause = s.Add<ScreenPause>("PauseScreen", true);
    s.gui->AddScreen(drive);
    s.gui->AddScreen(pause);
    s.gui->backScreen = pause;
    GameObject* dialog = GameObject::Create("Dialog", s.game->gameObject()->transform());
    s.game->popups = {dialog};
    s.gui->showScreen(s.game);
    PressPad(s.test, "b");
    EXPECT_FALSE(dialog->activeSelf());
    dialog->SetActive(true);
    PressPad(s.test, "back");
    EXPECT_FALSE(dialog->activeSelf());

    // On a control panel B is the handbrake and Back the mode switch; Start pauses.
    s.gui->showScreen(drive);
    PressPad(s.test, "b");
    PressPad(s.test, "back");
    EXPECT_EQ(s.gui->activeScreen.get(), drive);
    PressPad(s.test, "start");
    EXPECT_EQ(s.gui->activeScreen.get(), pause);
    PressPad(s.test, "start");
    EXPECT_EQ(s.gui->activeScreen.get(), drive);

    // A held button acts once.
    s.gui->showScreen(pause);
    platform::Input::InjectGamepadButton("b", true);
    s.test.Step(3);
    EXPECT_EQ(s.gui->activeScreen.get(), drive);
    platform::Input::InjectGamepadButton("b", false);
    s.test.Step();
}

namespace {

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(float value) { calls->push_back(name + ":" + std::to_string(int(value))); }
    void Other(float) { calls->push_back(name + ":other"); }
};

} // namespace

TEST(GUIController, GuiEventListRules) {
    TestWorld test;
    GUIController* gui = GUIController::Instance();
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};

    gui->RaiseGuiEvent("boom", 1); // no one listens: nothing happens
    gui->AddEventListener("boom", &a, &Listener::OnValue);
    gui->AddEventListener("boom", &b, &Listener::OnValue);
    gui->AddEventListener("boom", &a, &Listener::OnValue);
    gui->RaiseGuiEvent("boom", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2", "a:2"}));

    calls.clear();
    gui->RemoveEventListener("boom", &a, &Listener::OnValue); // the last copy goes
    gui->RemoveEventListener("boom", &b, &Listener::Other);   // not there: unchanged
    gui->RemoveEventListener("nothing", &a, &Listener::OnValue);
    gui->RaiseGuiEvent("boom", 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3", "b:3"}));

    gui->RemoveEventListener("boom", &a, &Listener::OnValue);
    gui->RemoveEventListener("boom", &b, &Listener::OnValue);
    EXPECT_EQ(gui->guiEvents.count("boom"), 0u); // the last listener takes its entry along

    // A single listener that is not the one removed keeps its entry.
    gui->AddEventListener("arm", &a, &Listener::OnValue);
    gui->RemoveEventListener("arm", &a, &Listener::Other);
    EXPECT_EQ(gui->guiEvents.count("arm"), 1u);
}
