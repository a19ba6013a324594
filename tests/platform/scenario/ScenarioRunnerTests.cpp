/*
 * Drives ScenarioRunner from JSON text or files to a pass or to an exact failure message. Menu
 * builds a small UI in a test world and its Run alternates one world step with one Tick until the
 * runner leaves Running. Button and lever listeners write log lines, which the scenarios read back
 * through their log steps. Parsing and running are checked apart: a bad file is refused with an
 * error string and no runner, while a step that fails during the run leaves its reason in
 * failure(). Input, the joystick axes, the UI context and the registered conditions are shared by
 * the whole process, so Menu resets the input side before it builds anything.
 */
#include "platform/core/Log.h"
#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/scenario/ScenarioRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiContext.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

using namespace platform;
using Status = ScenarioRunner::Status;

namespace {

/// A menu: a "Play" button that logs and opens a hidden panel, and a lever on that panel.
struct Menu {
    Menu() {
        // Key, pointer and axis state is global and would otherwise leak in from the test that ran
        // before.
        Input::Reset();
        AxisRegistry::Joystick().Clear();
        InputBindings::Set(InputBindings::Defaults()); // never the real data folder
        UiContext::Get().SetScreenSize(1920, 1080);
        // The member test is already built here although it is declared further down, because
        // members are initialised before the constructor body runs. The objects below are created
        // after the UI is installed in its world.
        UiContext::Get().Install(test.world());
        auto* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        auto* play = Make("Play", canvasObject, {400, 400}, {200, 80});
        play->AddComponent<Image>();
        // The position (100, 40) is half of the button's 200 x 80, so the label sits in its
        // middle. A click step with "text": "Play" finds the button through this label.
        auto* label = Make("Label", play, {100, 40}, {200, 80})->AddComponent<Text>();
        label->text = "Play";
        panel = Make("Panel", canvasObject, {960, 540}, {400, 400});
        panel->SetActive(false);
        // The listener keeps the address of this Menu, so a Menu must stay where it was built for
        // as long as the button can be pressed.
        play->AddComponent<Button>()->onClick.AddListener([this] {
            Log::Info("Play pressed");
            panel->SetActive(true);
        });
        // As a child of the hidden panel the lever is inactive until Play has been clicked.
        // Scenarios that use it must click first, and one failure case relies on leaving that out.
        auto* lever = Make("Lever", panel, {200, 200}, {40, 200});
        lever->AddComponent<Image>();
        auto* bar = lever->AddComponent<Scrollbar>();
        bar->direction = SlideDirection::BottomToTop;
        // std::to_string prints a float with six decimals, so the full value is logged as "Lever
        // 1.000000". The patterns in the scenarios are written for that form.
        bar->onValueChanged.AddListener([](float v) { Log::Info("Lever " + std::to_string(v)); });
        // Springs back to the middle when released. One pull to the top therefore logs the value 1
        // first and 0.5 after it.
        bar->onPointerUp.AddListener([bar] { bar->SetValue(0.5f); });
    }
    ~Menu() { Input::Reset(); }

    static GameObject* Make(const char* name, GameObject* parent, Vector2 centre, Vector2 size) {
        auto* object = GameObject::Create(name, parent->transform());
        auto* rect = object->AddComponent<RectTransform>();
        // With both anchors on the parent's lower left corner, anchoredPosition is measured from
        // that corner and sizeDelta is the whole size. Play at {400, 400} with {200, 80} thus
        // covers x 300 to 500 and y 360 to 440.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = centre;
        rect->sizeDelta = size;
        return object;
    }

    /// Runs the scenario to its end (at most `frames` frames).
    Status Run(ScenarioRunner& runner, int frames = 2000) {
        // The world steps before the runner ticks, so each Tick sees the finished frame. At 1/60 s
        // a frame, 2000 frames are about 33 seconds. A scenario that hangs comes back as Running
        // and fails the caller's comparison instead of blocking the test run.
        for (int i = 0; i < frames; ++i) {
            test.Step();
            if (Status status = runner.Tick(); status != Status::Running) return status;
        }
        return Status::Running;
    }

    testing_support::TestWorld test{1.0f / 60.0f};
    GameObject* panel = nullptr;
};

// An EXPECT only records the failure, so a scenario that does not parse still returns null here.
// ASSERT_TRUE cannot stand in this function, as it needs a void return; a caller that wants to
// stop has to assert on the result itself.
std::unique_ptr<ScenarioRunner> MustParse(const char* text) {
    std::string error;
    auto runner = ScenarioRunner::Parse(text, "test.json", &error);
    EXPECT_TRUE(runner) << error;
    return runner;
}

} // namespace

TEST(ScenarioRunner, PlaysThroughTheUiAndPasses) {
    Menu menu;
    // The order matters. The panel must be hidden before the click and shown after it, and the
    // lever can be pulled only once it is shown. Value 1 is expected in the log before 0.5, since
    // the second line comes from the release at the end of the pull.
    auto runner = MustParse(R"([
      { "step": "expectActive", "path": "Canvas/Panel", "active": false },
      { "step": "click", "text": "Play" },
      { "step": "waitLog", "pattern": "^Play pressed$", "timeout": 1 },
      { "step": "expectActive", "path": "Canvas/Panel" },
      { "step": "lever", "path": "Canvas/Panel/Lever", "value": 1, "seconds": 0.5 },
      { "step": "expectLog", "pattern": "Lever 1\\.0+" },
      { "step": "expectLog", "pattern": "Lever 0\\.50*" },
      { "step": "setAxis", "name": "Swing", "value": -1, "seconds": 0.25 },
      { "step": "wait", "seconds": 0.1 },
      { "step": "screenshot", "path": "menu.png" } ])");
    ASSERT_TRUE(runner);
    std::vector<std::string> shots;
    // Takes the place of a real screenshot: it only notes the path it is given and reports
    // success, so no picture is written. The path arrives with the "shots/" folder already in
    // front of the name from the scenario.
    runner->SetScreenshotHandler([&](const std::string& path) {
        shots.push_back(path);
        return true;
    });
    EXPECT_EQ(menu.Run(*runner), Status::Passed) << runner->failure();
    EXPECT_EQ(shots, (std::vector<std::string>{"shots/menu.png"}))
        << "a screenshot goes into the screenshot folder";
    EXPECT_EQ(AxisRegistry::Joystick().GetAxis("Swing"), 0.0f)
        << "the axis is let go after its time";
}

// The failure names the step that failed (counted from 1) and why; the steps after it never run.
TEST(ScenarioRunner, FailsAtTheRightStepWithTheReason) {
    // Steps that wait end their message with the time they waited; expectActive, expectLog and a
    // lever without its object fail without one. In the fourth case a single click logs a single
    // "Play pressed" line, which the first expectLog uses up, so the second finds no match.
    struct Case {
        const char* scenario;
        const char* failure;
    } cases[] = {
        {R"([ { "step": "click", "path": "Canvas/Play" },
              { "step": "waitLog", "pattern": "Mission .* started!", "timeout": 0.5 },
              { "step": "click", "path": "Canvas/Play" } ])",
         "Scenario step 2 (waitLog): no log line matches \"Mission .* started!\" within 0.5 s"},
        {R"([ { "step": "wait", "seconds": 0.1 },
              { "step": "click", "path": "Canvas/Panel/Lever", "timeout": 0.2 } ])",
         "Scenario step 2 (click): Canvas/Panel/Lever is not active (waited 0.2 s)"},
        {R"([ { "step": "expectActive", "path": "Canvas/Panel" } ])",
         "Scenario step 1 (expectActive): Canvas/Panel is not active"},
        {R"([ { "step": "click", "text": "Play" }, { "step": "expectLog", "pattern": "Play" },
              { "step": "expectLog", "pattern": "Play" } ])",
         "Scenario step 3 (expectLog): no log line matches \"Play\""},
        {R"([ { "step": "lever", "path": "Canvas/Missing", "value": 1, "seconds": 1 } ])",
         "Scenario step 1 (lever): no object at Canvas/Missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // A new Menu for each case brings back the hidden panel, so a click in one case cannot
        // open it for the next.
        Menu menu;
        auto runner = MustParse(c.scenario);
        ASSERT_TRUE(runner);
        EXPECT_EQ(menu.Run(*runner), Status::Failed);
        EXPECT_EQ(runner->failure(), c.failure);
    }
}

// A button under another canvas's panel cannot be clicked: the scenario says what covers it.
TEST(ScenarioRunner, ClickRefusesACoveredButton) {
    Menu menu;
    auto* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<RectTransform>();
    overlay->AddComponent<Canvas>()->sortOrder = 10;
    // The blocker is far smaller than the button, but its 50 x 50 lie over the centre of Play at
    // {400, 400}. Sort order 10 puts its canvas above the menu's, which keeps the default order.
    Menu::Make("Blocker", overlay, {400, 400}, {50, 50})->AddComponent<Image>();
    auto runner = MustParse(R"([ { "step": "click", "path": "Canvas/Play", "timeout": 0.1 } ])");
    EXPECT_EQ(menu.Run(*runner), Status::Failed);
    EXPECT_EQ(runner->failure(),
              "Scenario step 1 (click): Canvas/Play is covered by Overlay/Blocker (waited 0.1 s)");
}

// A list longer than its view: the buttons below the view cannot be clicked until the wheel
// brings them in, upwards again for the first one; a control outside any view, or a view
// under a dialog, ends the step with the reason.
TEST(ScenarioRunner, ScrollToBringsAListItemIntoView) {
    Menu menu;
    auto* canvas = GameObject::Find("Canvas");
    // Covers x 1250 to 1550 and y 350 to 650, clear of both Play and the panel, so neither can be
    // what hides an item.
    auto* view = Menu::Make("View", canvas, {1400, 500}, {300, 300});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto* content = Menu::Make("Content", view, {0, 0}, {0, 0});
    auto* rect = content->GetComponent<RectTransform>();
    // Stretches the content along the top edge of the view. With the pivot at the top as well, the
    // height set by the fitter grows downwards and the first item starts at the upper edge.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    // A width of 300 has room for one column of 280. Twelve cells of 100 with eleven gaps of 20
    // make 1420 in a view 300 high, and Item12 starts 1320 below the top.
    grid->cellSize = {280, 100};
    grid->spacing = {0, 20};
    content->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = rect;
    for (int i = 1; i <= 12; ++i) {
        // The zero position and size do not matter, since the grid places and sizes its children.
        auto* item = Menu::Make(("Item" + std::to_string(i)).c_str(), content, {0, 0}, {0, 0});
        item->AddComponent<Image>();
        // i is captured by value because the listener runs long after the loop has ended.
        item->AddComponent<Button>()->onClick.AddListener(
            [i] { Log::Info("Item " + std::to_string(i) + " pressed"); });
    }
    auto runner = MustParse(R"([
      { "step": "click", "path": "Canvas/View/Content/Item12", "timeout": 0.2 } ])");
    EXPECT_EQ(menu.Run(*runner), Status::Failed) << "the last item starts out of view";
    EXPECT_NE(runner->failure().find("Item12 is covered by"), std::string::npos)
        << runner->failure();

    // Runs on the same menu, so the list stays where each step leaves it. The short timeouts on
    // the clicks show that an item is already in reach when scrollTo ends.
    runner = MustParse(R"([
      { "step": "scrollTo", "path": "Canvas/View/Content/Item12" },
      { "step": "click", "path": "Canvas/View/Content/Item12", "timeout": 0.1 },
      { "step": "expectLog", "pattern": "^Item 12 pressed$" },
      { "step": "scrollTo", "path": "Canvas/View/Content/Item1" },
      { "step": "click", "path": "Canvas/View/Content/Item1", "timeout": 0.1 },
      { "step": "expectLog", "pattern": "^Item 1 pressed$" } ])");
    EXPECT_EQ(menu.Run(*runner), Status::Passed) << runner->failure();

    runner = MustParse(R"([ { "step": "scrollTo", "path": "Canvas/Play" } ])");
    EXPECT_EQ(menu.Run(*runner), Status::Failed);
    EXPECT_EQ(runner->failure(),
              "Scenario step 1 (scrollTo): Canvas/Play is not inside a scroll view");

    auto* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<RectTransform>();
    overlay->AddComponent<Canvas>()->sortOrder = 10;
    // Has the same centre as the view and is larger, 400 against 300, so it hides the view
    // completely. The run before ended at Item1, so Item12 is out of view again and the step does
    // need to scroll.
    Menu::Make("Dialog", overlay, {1400, 500}, {400, 400})->AddComponent<Image>();
    runner = MustParse(
        R"([ { "step": "scrollTo", "path": "Canvas/View/Content/Item12", "timeout": 0.3 } ])");
    EXPECT_EQ(menu.Run(*runner), Status::Failed);
    EXPECT_EQ(
        runner->failure(),
        "Scenario step 1 (scrollTo): Canvas/View is covered by Overlay/Dialog (waited 0.3 s)");
}

// Every step is checked before anything runs; the error names the step.
TEST(ScenarioRunner, RefusesBadFilesBeforeRunning) {
    // Cases with a valid first step show that the error counts to the failing one, and the
    // "seconds": 0 among them shows that zero is allowed while -1 is not. The first message
    // contains the JSON library's own wording and changes if the library's does. The "weather"
    // case holds only while no test in this process registers a condition of that name.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{", "Scenario test.json: not valid JSON: [json.exception.parse_error.101] parse error at "
              "line 1, column 2: syntax error while parsing object key - unexpected end of input; "
              "expected string literal"},
        {R"({"name": "x"})", "Scenario test.json: expected a list of steps"},
        {R"([{"step": "wait", "seconds": 1}, {"step": "clik", "path": "A"}])",
         "Scenario test.json: step 2 (clik): unknown step"},
        {R"([{"step": "click", "path": "Canvas//Play"}])",
         "Scenario test.json: step 1 (click): bad path \"Canvas//Play\" (names joined by single "
         "'/')"},
        {R"([{"step": "click"}])",
         "Scenario test.json: step 1 (click): give either \"path\" or \"text\""},
        {R"([{"step": "wait"}])", "Scenario test.json: step 1 (wait): needs \"seconds\""},
        {R"([{"step": "wait", "seconds": -1}])",
         "Scenario test.json: step 1 (wait): \"seconds\" must not be negative"},
        {R"([{"step": "wait", "seconds": 1, "second": 2}])",
         "Scenario test.json: step 1 (wait): unknown key \"second\""},
        {R"([{"step": "waitLog", "pattern": "("}])", nullptr}, // message from the regex library
        {R"([{"step": "expect", "condition": "weather"}])",
         "Scenario test.json: step 1 (expect): unknown condition \"weather\" (not registered by "
         "the game)"},
        {R"([{"step": "setAxis", "name": "A", "value": 2, "seconds": 1}])",
         "Scenario test.json: step 1 (setAxis): an axis value is between -1 and 1"},
        {R"([{"step": "screenshot", "path": "shot.jpg"}])",
         "Scenario test.json: step 1 (screenshot): a screenshot path ends in .png"},
        // A scenario writes its pictures into the screenshot folder and nowhere else.
        {R"([{"step": "wait", "seconds": 0}, {"step": "screenshot", "path": "/tmp/shot.png"}])",
         "Scenario test.json: step 2 (screenshot): a screenshot path is relative to the "
         "screenshot folder, not absolute"},
        {R"([{"step": "screenshot", "path": "../shot.png"}])",
         "Scenario test.json: step 1 (screenshot): a screenshot path stays inside the screenshot "
         "folder (no \"..\")"},
        {R"([{"step": "screenshot", "path": "menu/../../home/shot.png"}])",
         "Scenario test.json: step 1 (screenshot): a screenshot path stays inside the screenshot "
         "folder (no \"..\")"},
        {R"([3])", "Scenario test.json: step 1: a step is an object with \"step\": \"name\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ScenarioRunner::Parse(c.text, "test.json", &error));
        // A null error marks the case whose ending comes from outside; rfind with position 0 then
        // compares just the start of the message.
        if (c.error)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_EQ(error.rfind("Scenario test.json: step 1 (waitLog): bad pattern", 0), 0u)
                << error;
    }
    std::string error;
    EXPECT_FALSE(ScenarioRunner::Load("/no/such/scenario.json", &error));
    EXPECT_EQ(error, "Scenario /no/such/scenario.json: cannot read the file");
}

// Text that would make the parser or the pattern compiler recurse out of the stack is refused
// as a bad file instead.
TEST(ScenarioRunner, RefusesFilesAndPatternsNestedTooDeep) {
    std::string error;
    // The brackets balance, so the depth is the only thing wrong with this text.
    std::string deepFile = std::string(20000, '[') + std::string(20000, ']');
    EXPECT_FALSE(ScenarioRunner::Parse(deepFile, "test.json", &error));
    EXPECT_EQ(error, "Scenario test.json: nested deeper than 256 arrays and objects");

    // Also balanced, but 40001 characters long. A nested group costs at least two characters, so
    // the limit of 256 keeps a pattern to 128 levels at most.
    std::string groups = std::string(20000, '(') + "a" + std::string(20000, ')');
    // The braces make an array with one object in it: the JSON library reads a list of pairs that
    // start with a string as keys and values.
    Json file = Json::array({{{"step", "waitLog"}, {"pattern", groups}}});
    EXPECT_FALSE(ScenarioRunner::Parse(file.dump(), "test.json", &error));
    EXPECT_EQ(error, "Scenario test.json: step 1 (waitLog): a pattern is at most 256 characters");

    // Exactly 256 characters must still be accepted, so the limit is inclusive.
    std::string longest(256, 'a');
    file = Json::array({{{"step", "expectLog"}, {"pattern", longest}}});
    EXPECT_TRUE(ScenarioRunner::Parse(file.dump(), "test.json", &error)) << error;
}

// Conditions registered by the game back the screen and profile steps.
TEST(ScenarioRunner, RegisteredConditionsBackWaitAndExpectSteps) {
    Menu menu;
    // Shared: the registry outlives the test.
    auto shown = std::make_shared<std::string>("ScreenMenu");
    // A condition returns nullopt when it holds and otherwise the reason, which becomes the end of
    // the failure message. The "screen" value of a step arrives here under the key "name".
    ScenarioRunner::RegisterCondition("screen",
                                      [shown](const Json& args) -> std::optional<std::string> {
                                          std::string wanted = args.at("name").get<std::string>();
                                          if (wanted == *shown) return std::nullopt;
                                          return wanted + " is not shown (" + *shown + " is)";
                                      });
    auto runner = MustParse(R"([ { "step": "expectScreen", "screen": "ScreenMenu" },
                                 { "step": "waitScreen", "screen": "ScreenPause", "timeout": 1 },
                                 { "step": "expectScreen", "screen": "ScreenVictory" } ])");
    ASSERT_TRUE(runner);
    // This one Tick has to get past step 1 while ScreenMenu is still shown. The name changes
    // afterwards, which lets waitScreen finish and leaves step 3 to fail.
    menu.test.Step();
    EXPECT_EQ(runner->Tick(), Status::Running);
    *shown = "ScreenPause";
    EXPECT_EQ(menu.Run(*runner), Status::Failed);
    EXPECT_EQ(runner->failure(),
              "Scenario step 3 (expectScreen): ScreenVictory is not shown (ScreenPause is)");
}

// A scenario file takes in the steps of the files it includes, in their place: a failure
// says where the failing step is written; a path out of the folder, a missing file, a bad
// included file and an include loop are refused when loading.
TEST(ScenarioRunner, IncludesStepsOfOtherFiles) {
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "scenario_include";
    // Clears what an earlier run may have left behind, so that only the files written below can be
    // found.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "parts");
    auto write = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so each file is
        // complete before it is loaded.
        std::ofstream(folder / name) << text;
    };
    // "check.json" is looked up beside the file that includes it, in parts, and not beside
    // main.json.
    write("parts/play.json", R"([{"step": "click", "path": "Canvas/Play"},
                                 {"step": "include", "file": "check.json"}])");
    // A file may also be an object that holds its list under "steps".
    write("parts/check.json", R"({"steps": [{"step": "expectActive", "path": "Canvas/Panel"}]})");
    // Expands to the click, the panel check and this file's own check. Include steps do not count,
    // so the second entry here is step 3 in stepCount() and in the failure.
    write("main.json", R"([{"step": "include", "file": "parts/play.json"},
                           {"step": "expectActive", "path": "Canvas/Play", "active": false}])");
    // A file that includes itself is stopped by the nesting limit of 4, as the expected error
    // shows.
    write("loop.json", R"([{"step": "include", "file": "loop.json"}])");
    write("up.json", R"([{"step": "include", "file": "../main.json"}])");
    // The wait lacks its "seconds", yet the expected error is about step 2: includes are read in
    // before the fields of the other steps are checked.
    write("missing.json", R"([{"step": "wait"}, {"step": "include", "file": "parts/none.json"}])");
    write("parts/bad.json", R"([{"step": "clik"}])");
    write("bad.json", R"([{"step": "include", "file": "parts/bad.json"}])");

    std::string error;
    {
        Menu menu;
        auto runner = ScenarioRunner::Load((folder / "main.json").string(), &error);
        ASSERT_TRUE(runner) << error;
        EXPECT_EQ(runner->stepCount(), 3u);
        EXPECT_EQ(menu.Run(*runner), Status::Failed);
        EXPECT_EQ(runner->failure(), "Scenario step 3 (expectActive): Canvas/Play is active");
    }
    struct Case {
        const char* file;
        std::string error;
    } cases[] = {
        {"loop.json", "loop.json: step 1 (include): includes nest deeper than 4"},
        {"up.json", "up.json: step 1 (include): an included file lies below the scenario's "
                    "folder (a relative path without \"..\")"},
        {"missing.json", "missing.json: step 2 (include): cannot read parts/none.json"},
        {"bad.json", "parts/bad.json: step 1 (clik): unknown step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(ScenarioRunner::Load((folder / c.file).string(), &error));
        // Searches within the message, because the full text also depends on the temporary folder.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // Text given without a file has no folder to include from.
    EXPECT_FALSE(
        ScenarioRunner::Parse(R"([{"step": "include", "file": "a.json"}])", "t.json", &error));
    EXPECT_EQ(error, "Scenario t.json: step 1 (include): only a scenario file can include");
}
