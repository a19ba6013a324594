/*
 * Builds the settings screen once and keeps refilling the same widgets from a list of rows. Open
 * finds or creates the screen, notes where to return to and shows the Sound page; ShowPage then
 * turns a page into rows_, whose closures read and edit live values, and Refresh copies rows_ onto
 * the widgets. Clicks come back through StepRow and PressRow, which run a row's closure and
 * refresh. Settings edits go through GameSettings::Change, while bindings and the language go to
 * their own services. Rebinding runs from BeginCapture through Update to FinishCapture, or ends in
 * CancelCapture. Code that changes state must refresh afterwards, and must rebuild rows_ if labels
 * change.
 */
#include "screens/settings/ScreenSettings.h"

#include "gui/GUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/input/KeyLabels.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/settings/GameSettings.h"
#include "services/LocalizationService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Construction {

GW_REFLECT(ScreenSettings) {}

namespace {

using platform::Color;
using platform::Vector2;
using Localizer = ZQ::Localization::LocalizationService;

// Dark text goes on yellow (the selected tab, Back and Cancel) and white or yellow text on grey.
// Red is kept for the value of a binding that conflicts with another.
const Color kYellow{0.949f, 0.718f, 0.02f, 1};
const Color kDark{0.102f, 0.102f, 0.102f, 1};
const Color kGrey{0.23f, 0.25f, 0.28f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kRed{0.95f, 0.3f, 0.25f, 1};

// Rows of a page, top to bottom, in canvas units from the canvas' centre; every target is at
// least 110 units tall.
constexpr float kRowTop = 180, kRowSpacing = 115, kRowHeight = 110;

// Putting both anchors on one point makes sizeDelta the rectangle's real size and anchoredPosition
// its offset from that point. A caller that wants to fill the parent passes a zero size and then
// spreads the anchors itself, as Build does for the background and the prompt.
platform::GameObject* MakeRect(const std::string& name, platform::Transform* parent, Vector2 at,
                               Vector2 size, Vector2 anchor = {0.5f, 0.5f}) {
    auto* object = platform::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<platform::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return object;
}

// The text starts without content: Refresh fills in what depends on the language, so a new text
// must be given its string there as well.
platform::Text* AddText(platform::GameObject* object, int fontSize, platform::TextAnchor align,
                        Color color) {
    auto* text = object->AddComponent<platform::Text>();
    text->fontSize = fontSize;
    text->alignment = align;
    text->color = color;
    return text;
}

// Anchors at opposite corners with a zero sizeDelta make the label exactly as large as its parent,
// so it follows the button's size without numbers of its own.
platform::Text* Stretched(platform::GameObject* parent, int fontSize, Color color) {
    auto* object = platform::GameObject::Create("Label", parent->transform());
    auto* rect = object->AddComponent<platform::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return AddText(object, fontSize, platform::TextAnchor::MiddleCenter, color);
}

// The button gets its Image on the same object and its label on a child. Paint and LabelOf find
// them by type, so a second Text below a button could make LabelOf return the wrong one.
platform::Button* MakeButton(const std::string& name, platform::Transform* parent, Vector2 at,
                             Vector2 size, Color color, int fontSize, Color textColor,
                             Vector2 anchor = {0.5f, 0.5f}) {
    platform::GameObject* object = MakeRect(name, parent, at, size, anchor);
    object->AddComponent<platform::Image>()->color = color;
    auto* button = object->AddComponent<platform::Button>();
    Stretched(object, fontSize, textColor);
    return button;
}

// A null button gives null. Build and Refresh use the result unchecked, which holds only because
// their buttons come from MakeButton, and that adds the label.
platform::Text* LabelOf(platform::Button* button) {
    return button ? button->GetComponentInChildren<platform::Text>() : nullptr;
}

void Paint(platform::Button* button, Color fill, Color text) {
    if (auto* image = button->GetComponent<platform::Image>()) image->color = fill;
    if (platform::Text* label = LabelOf(button)) label->color = text;
}

// Rounds to the nearest whole percent instead of cutting off, so a float just under a step still
// shows the step: 0.85 reads "85 %".
std::string Percent(float value) { return std::to_string(std::lround(value * 100)) + " %"; }

// The next value of a list of choices in the direction, holding at its ends; a value not in
// the list goes to the nearest choice.
template <class T> T StepIn(const std::vector<T>& choices, T current, int direction) {
    // The comparison below is strict, so the earlier of two equally near choices wins: 45 among 0,
    // 30, 60 settles on 30. The list must not be empty, because choices[nearest] is read in any
    // case.
    size_t nearest = 0;
    for (size_t i = 0; i < choices.size(); ++i)
        if (std::fabs(static_cast<double>(choices[i]) - static_cast<double>(current)) <
            std::fabs(static_cast<double>(choices[nearest]) - static_cast<double>(current)))
            nearest = i;
    // The direction counts only when the current value is exactly one of the choices. A frame cap
    // of 100 is nearest to 90 and becomes 90 with either arrow; from 90, forth gives 120. The sum
    // is signed so that -1 can be clamped to 0 instead of wrapping round.
    long next = static_cast<long>(nearest) + (choices[nearest] == current ? direction : 0);
    next = std::clamp(next, 0L, static_cast<long>(choices.size()) - 1);
    return choices[static_cast<size_t>(next)];
}

// Cycles an enumeration of `count` members.
template <class E> E Cycle(E value, int direction, int count) {
    // Adding count keeps the left side of % from going negative, since -1 % 3 is -1 in C++. Back
    // from 0 with three members is (0 - 1 + 3) % 3 = 2, the last one. The members must be numbered
    // from 0 without gaps.
    int next = (static_cast<int>(value) + direction + count) % count;
    return static_cast<E>(next);
}

// Current returns a const reference, so the edit works on a copy, and the whole copy is handed to
// GameSettings::Change. That keeps saving, applying and telling the listeners in one place; rows
// should edit settings through here and not around it.
void Change(const std::function<void(GameSettings&)>& edit) {
    GameSettings settings = GameSettings::Current();
    edit(settings);
    GameSettings::Change(settings);
}

// What a gamepad input is called on screen.
std::string PadLabel(const std::string& name) {
    // The left names are compared exactly, including case. A name missing from the table is shown
    // as it is, so an unknown input still gets a readable label and not an empty one.
    static const std::pair<const char*, const char*> names[] = {
        {"a", "A"},
        {"b", "B"},
        {"x", "X"},
        {"y", "Y"},
        {"back", "Back"},
        {"start", "Start"},
        {"leftshoulder", "LB"},
        {"rightshoulder", "RB"},
        {"lefttrigger", "LT"},
        {"righttrigger", "RT"},
        {"leftstick", "L3"},
        {"rightstick", "R3"},
        {"dpup", "D-pad up"},
        {"dpdown", "D-pad down"},
        {"dpleft", "D-pad left"},
        {"dpright", "D-pad right"},
        {"leftx", "Left stick X"},
        {"lefty", "Left stick Y"},
        {"rightx", "Right stick X"},
        {"righty", "Right stick Y"},
    };
    for (const auto& [sdl, shown] : names)
        if (name == sdl) return shown;
    return name;
}

} // namespace

// Returns null when there is no GUIController. Otherwise there is one settings screen per
// controller: the first call creates and registers it, later calls find it again. Calling this
// while the settings are already shown goes back to the Sound page but keeps the return target.
ScreenSettings* ScreenSettings::Open() {
    GUIController* gui = GUIController::Find();
    if (!gui) return nullptr;
    auto* settings = static_cast<ScreenSettings*>(gui->FindScreen<ScreenSettings>());
    if (!settings) {
        auto* object = platform::GameObject::Create("ScreenSettings");
        object->SetActive(false);
        object->AddComponent<platform::RectTransform>();
        object->AddComponent<platform::Canvas>()->sortOrder = 40;
        settings = object->AddComponent<ScreenSettings>();
        settings->canvases.emplace_back(object);
        settings->Init(gui);
        gui->AddScreen(settings);
    }
    // Over a paused game the settings keep it paused; over a menu they do not pause.
    Screen* active = gui->activeScreen.get();
    // An active screen that is not shown does not count. In that case the loop looks through the
    // other screens, and as it does not stop at a match, the last shown one in the list is taken.
    Screen* shown = active && active->IsShown() ? active : nullptr;
    if (!shown)
        for (const auto& entry : gui->screens)
            if (Screen* screen = entry.get(); screen && screen != settings && screen->IsShown())
                shown = screen;
    // Skipped when the settings are already on top. Otherwise the screen would record itself as
    // its own return target, and OnBack would show the settings again instead of leaving them.
    if (shown != settings) {
        settings->screenPauseGame = shown && shown->IsPuasedGame();
        settings->returnTo_ = shown;
        // The history has to be taken before showScreen below, while it still describes the way
        // back from the screen underneath. OnBack restores it.
        settings->returnHistory_ = gui->history();
    }
    // Set before showScreen because OnShow builds the rows for whatever page_ holds.
    settings->page_ = Page::Sound;
    gui->showScreen(settings);
    return settings;
}

void ScreenSettings::Awake() { Build(); }

// The listener captures this, so it must be taken off before the object goes away, or the next
// language change would call into a destroyed screen. The service may already be gone at shutdown,
// hence the IsAwake test before Instance.
void ScreenSettings::OnDestroy() {
    if (languageListener_ && Localizer::IsAwake())
        Localizer::Instance()->OnChangeLocalization.Remove(languageListener_);
}

std::string ScreenSettings::Text(const std::string& key) const {
    return Localizer::Instance()->GetTextByKey(key);
}

// Runs once, guarded by built_, because both Awake and OnShow call it and either may come first.
// It only creates widgets and wires their clicks; texts, colours and visibility are left to
// Refresh. A second run would double the widgets and the language listener.
void ScreenSettings::Build() {
    if (built_) return;
    built_ = true;
    platform::Transform* root = transform();
    platform::GameObject* background = MakeRect("Background", root, {0, 0}, {0, 0});
    if (auto* rect = background->GetComponent<platform::RectTransform>()) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
    }
    auto* shade = background->AddComponent<platform::Image>();
    shade->color = {0.08f, 0.09f, 0.11f, 0.97f};
    shade->raycastTarget = true; // nothing under the settings takes a click

    title_ = AddText(MakeRect("Title", root, {0, 440}, {560, 110}), 72,
                     platform::TextAnchor::MiddleCenter, kYellow);
    messageText_ = AddText(MakeRect("Message", root, {620, 440}, {620, 110}), 34,
                           platform::TextAnchor::MiddleCenter, kWhite);
    backButton_ = MakeButton("BackButton", root, {-810, 430}, {240, 120}, kYellow, 48, kDark);
    backButton_->onClick.AddListener([this] { OnBack(); });

    // Refresh has the same list with the label keys beside it and matches tabs by index, so a
    // change of order or a new tab must be made in both places, along with the count in this loop.
    // Bindings has no tab of its own and is reached from Controls.
    const Page tabPages[] = {Page::Sound,    Page::Display,  Page::Quality,
                             Page::Controls, Page::Language, Page::Gameplay};
    for (int i = 0; i < 6; ++i) {
        Page target = tabPages[i];
        // Centres run from -750 to 750 in steps of 300, and a width of 280 leaves a gap of 20
        // between tabs.
        auto* tab = MakeButton("Tab" + platform::EnumToString(target), root,
                               {-750.0f + 300.0f * i, 300}, {280, 110}, kGrey, 40, kWhite);
        tab->onClick.AddListener([this, target] { ShowPage(target); });
        tabs_.push_back(tab);
    }

    // The widgets are made once and shared by the pages. Their clicks carry only the row index,
    // and StepRow and PressRow look the index up in rows_ at the time of the click, so changing
    // page needs no rewiring.
    for (int i = 0; i < RowsPerPage; ++i) {
        RowWidgets w;
        float y = kRowTop - kRowSpacing * i;
        // Rows lie 115 apart and are 110 high: centres at 180, 65, -50 and so on, with 5 units
        // between. Inside a row the label spans -870 to -10, back 70 to 190, the value 210 to 750
        // and forth 770 to 890, all within the row's half width of 900.
        w.root = MakeRect("Row" + std::to_string(i + 1), root, {0, y}, {1800, kRowHeight});
        w.label = AddText(MakeRect("Label", w.root->transform(), {-440, 0}, {860, kRowHeight}), 40,
                          platform::TextAnchor::MiddleLeft, kWhite);
        w.back =
            MakeButton("Back", w.root->transform(), {130, 0}, {120, kRowHeight}, kGrey, 48, kWhite);
        w.value = MakeButton("Value", w.root->transform(), {480, 0}, {540, kRowHeight}, kGrey, 40,
                             kYellow);
        w.valueText = LabelOf(w.value);
        w.forth = MakeButton("Forth", w.root->transform(), {830, 0}, {120, kRowHeight}, kGrey, 48,
                             kWhite);
        LabelOf(w.back)->text = "<";
        LabelOf(w.forth)->text = ">";
        w.back->onClick.AddListener([this, i] { StepRow(i, -1); });
        w.forth->onClick.AddListener([this, i] { StepRow(i, +1); });
        w.value->onClick.AddListener([this, i] { PressRow(i); });
        widgets_.push_back(w);
    }

    // The rebinding prompt, over everything else on the page.
    prompt_ = MakeRect("Prompt", root, {0, 0}, {0, 0});
    if (auto* rect = prompt_->GetComponent<platform::RectTransform>()) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
    }
    auto* dim = prompt_->AddComponent<platform::Image>();
    dim->color = {0, 0, 0, 0.7f};
    dim->raycastTarget = true;
    platform::GameObject* panel = MakeRect("Panel", prompt_->transform(), {0, 0}, {1200, 480});
    panel->AddComponent<platform::Image>()->color = {0.12f, 0.13f, 0.16f, 1};
    promptText_ = AddText(MakeRect("Text", panel->transform(), {0, 70}, {1100, 260}), 48,
                          platform::TextAnchor::MiddleCenter, kWhite);
    promptCancel_ =
        MakeButton("Cancel", panel->transform(), {0, -160}, {400, 120}, kYellow, 44, kDark);
    promptCancel_->onClick.AddListener([this] { CancelCapture(); });
    prompt_->SetActive(false);

    // The handle is kept so that OnDestroy can remove exactly this listener.
    languageListener_ =
        Localizer::Instance()->OnChangeLocalization.Add([this] { OnLanguageChanged(); });
    // No rows exist yet when Awake gets here, so this sets the title and tabs and hides the row
    // widgets until ShowPage makes rows.
    Refresh();
}

// The message is cleared here because ShowPage does so only when the page changes, and reopening
// on the same page would show an old one. CancelCapture drops a prompt left open when the screen
// was last hidden.
void ScreenSettings::OnShow() {
    Build();
    message_.clear();
    CancelCapture();
    ShowPage(page_);
}

// Takes one step back per call: first it closes the rebinding prompt, then it leaves Bindings for
// Controls, and only then it closes the screen. It returns true on every path, even when there is
// no controller to act on.
bool ScreenSettings::OnBack() {
    if (waitingForInput()) {
        CancelCapture();
        return true;
    }
    if (page_ == Page::Bindings) {
        ShowPage(Page::Controls);
        return true;
    }
    GUIController* gui = controller.get() ? controller.get() : GUIController::Find();
    if (!gui) return true;
    if (Screen* below = returnTo_.get()) {
        // showScreen comes first and the history second, so that the restored history is the one
        // that remains, whatever showing the screen did to it.
        gui->showScreen(below);
        // The page below goes back where it would have gone before the settings opened.
        gui->RestoreHistory(returnHistory_);
    } else {
        gui->ReturnToPrevious();
    }
    returnTo_ = nullptr;
    return true;
}

// The order matters: the message test compares with the old page_, so it has to run before the
// assignment, and MakeRows has to run after bindingsPage_ is reset. Coming back to Bindings later
// therefore starts at its first page, while a message survives a rebuild of the same page.
void ScreenSettings::ShowPage(Page value) {
    if (value != Page::Bindings) bindingsPage_ = 0;
    if (value != page_) message_.clear();
    page_ = value;
    rows_ = MakeRows(value);
    Refresh();
}

// Row labels are strings fixed when the row is made, so Refresh alone would leave them in the old
// language. The page and the bindings page stay as they are.
void ScreenSettings::OnLanguageChanged() {
    rows_ = MakeRows(page_);
    Refresh();
}

// Writes the widget directly as well, so the message appears without a Refresh. Before Build there
// is no widget, and message_ alone keeps the text for the first Refresh.
void ScreenSettings::SetMessage(std::string text) {
    message_ = std::move(text);
    if (messageText_) messageText_->text = message_;
}

std::string ScreenSettings::RowLabel(int row) const {
    return row >= 0 && row < rowCount() ? rows_[static_cast<size_t>(row)].label : "";
}

// Calls the row's closure, so the answer is the value in force now and not the one from when the
// page was made. A row out of range, or one without a value, gives an empty string.
std::string ScreenSettings::RowValue(int row) const {
    if (row < 0 || row >= rowCount()) return "";
    const Row& r = rows_[static_cast<size_t>(row)];
    return r.value ? r.value() : "";
}

// A row with no step leaves everything as it was. While the prompt waits for an input the call is
// ignored, so an arrow cannot change a value behind it.
void ScreenSettings::StepRow(int row, int direction) {
    if (row < 0 || row >= rowCount() || waitingForInput()) return;
    if (rows_[static_cast<size_t>(row)].step) {
        // A copy: a step may rebuild the rows (a page turn).
        auto step = rows_[static_cast<size_t>(row)].step;
        step(direction);
    }
    Refresh();
}

// Clicking the value prefers the row's own action and otherwise counts as one step forth: it flips
// a switch, and raises a volume until it holds at 100 %.
void ScreenSettings::PressRow(int row) {
    if (row < 0 || row >= rowCount() || waitingForInput()) return;
    const Row& r = rows_[static_cast<size_t>(row)];
    if (r.press) {
        // Copied for the same reason as a step: opening Bindings replaces rows_, which would
        // destroy the function while it runs and leave r dangling. Nothing may use r after the
        // call.
        auto press = r.press;
        press();
    } else if (r.step) {
        auto step = r.step;
        step(+1);
    }
    Refresh();
}

// Redraws the whole screen from the current state and changes none of that state, so it can be
// called at any time and repeatedly. Before Build the widget pointers are not set, hence the early
// return.
void ScreenSettings::Refresh() {
    if (!built_) return;
    title_->text = Text("settings.title");
    messageText_->text = message_;
    LabelOf(backButton_)->text = Text("settings.back");
    const char* tabKeys[] = {"settings.tab.sound",    "settings.tab.display",
                             "settings.tab.quality",  "settings.tab.controls",
                             "settings.tab.language", "settings.tab.gameplay"};
    const Page tabPages[] = {Page::Sound,    Page::Display,  Page::Quality,
                             Page::Controls, Page::Language, Page::Gameplay};
    for (size_t i = 0; i < tabs_.size(); ++i) {
        bool selected =
            tabPages[i] == page_ || (page_ == Page::Bindings && tabPages[i] == Page::Controls);
        LabelOf(tabs_[i])->text = Text(tabKeys[i]);
        Paint(tabs_[i], selected ? kYellow : kGrey, selected ? kDark : kWhite);
    }
    // Widgets without a row are hidden. A row without a widget would simply not appear, so
    // MakeRows must not return more than RowsPerPage rows.
    for (size_t i = 0; i < widgets_.size(); ++i) {
        RowWidgets& w = widgets_[i];
        bool used = i < rows_.size();
        w.root->SetActive(used);
        if (!used) continue;
        const Row& row = rows_[i];
        w.label->text = row.label;
        w.valueText->text = row.value ? row.value() : "";
        // A conflict outranks the other colours. Otherwise yellow marks a value the arrows can
        // change and white one that can only be pressed; the arrows are hidden for the latter.
        bool conflict = row.conflict && row.conflict();
        w.valueText->color = conflict ? kRed : (row.step ? kYellow : kWhite);
        w.back->gameObject()->SetActive(static_cast<bool>(row.step));
        w.forth->gameObject()->SetActive(static_cast<bool>(row.step));
    }
    prompt_->SetActive(waitingForInput());
    if (waitingForInput()) {
        bool pad = capturing_.kind != platform::InputBindings::SlotKind::Key;
        std::string ask = Text(pad ? (capturing_.kind == platform::InputBindings::SlotKind::PadAxis
                                          ? "settings.bind.prompt.axis"
                                          : "settings.bind.prompt.button")
                                   : "settings.bind.prompt.key");
        promptText_->text = capturingLabel_ + "\n\n" + ask;
        LabelOf(promptCancel_)->text = Text("settings.bind.cancel");
    }
}

// Makes the rows of a page without showing them. A Row is filled by position: label, value, step,
// press, conflict. The label is fixed text, while the others are closures kept after this returns,
// so they must capture local variables by value and read Current afresh on each call.
std::vector<ScreenSettings::Row> ScreenSettings::MakeRows(Page value) {
    std::vector<Row> rows;
    auto onOff = [this](bool on) { return Text(on ? "settings.on" : "settings.off"); };
    // The direction is ignored: with two states, both arrows and a click on the value flip it. The
    // member pointer lets one helper serve every bool setting.
    auto toggle = [this, onOff](const std::string& key, bool GameSettings::*field) {
        return Row{Text(key), [onOff, field] { return onOff(GameSettings::Current().*field); },
                   [field](int) { Change([field](GameSettings& s) { s.*field = !(s.*field); }); },
                   nullptr, nullptr};
    };
    auto volume = [this](const std::string& key, float GameSettings::*field) {
        return Row{Text(key), [field] { return Percent(GameSettings::Current().*field); },
                   [field](int direction) {
                       Change([field, direction](GameSettings& s) {
                           // Rounding to tenths brings an odd value back onto the steps and stops
                           // float errors adding up: 0.73 going forth is 0.83, times 10 is 8.3,
                           // rounded 8, giving 0.8. The clamp then holds it within 0 to 1.
                           float next = std::round((s.*field + 0.1f * direction) * 10) / 10;
                           s.*field = std::clamp(next, 0.0f, 1.0f);
                       });
                   },
                   nullptr, nullptr};
    };
    // Indexed by the numeric value of GraphicsPreset, so the order must follow the enumeration.
    // The closure captures the array by value, which copies the pointers; the literals they point
    // to outlive it.
    const char* presetKeys[] = {"settings.preset.low", "settings.preset.medium",
                                "settings.preset.high", "settings.preset.custom"};
    // A helper because both Display and Quality show this row.
    auto presetRow = [this, presetKeys] {
        return Row{Text("settings.preset"),
                   [this, presetKeys] {
                       return Text(presetKeys[static_cast<int>(GameSettings::Current().preset)]);
                   },
                   [](int direction) {
                       Change([direction](GameSettings& s) {
                           int current = static_cast<int>(s.preset);
                           // From Custom, forth goes to Low and back to High.
                           if (s.preset == GraphicsPreset::Custom) current = direction > 0 ? -1 : 3;
                           // The upper limit is 2, so stepping can reach Low, Medium and High but
                           // never Custom. It holds at the ends: forth from High is clamp(3, 0, 2)
                           // = 2, High again.
                           int next = std::clamp(current + direction, 0, 2);
                           s.UsePreset(static_cast<GraphicsPreset>(next));
                       });
                   },
                   nullptr, nullptr};
    };

    switch (value) {
    case Page::Sound:
        rows.push_back(volume("settings.sound.master", &GameSettings::masterVolume));
        rows.push_back(volume("settings.sound.engine", &GameSettings::engineVolume));
        rows.push_back(volume("settings.sound.machine", &GameSettings::machineVolume));
        rows.push_back(volume("settings.sound.interface", &GameSettings::interfaceVolume));
        rows.push_back(toggle("settings.sound.mute", &GameSettings::muteInBackground));
        break;
    case Page::Display: {
        // Indexed by the numeric value of WindowMode. The step below cycles through three members,
        // so a new mode needs a key here and a larger count there.
        const char* modeKeys[] = {"settings.mode.windowed", "settings.mode.borderless",
                                  "settings.mode.fullscreen"};
        rows.push_back({Text("settings.display.mode"),
                        [this, modeKeys] {
                            return Text(
                                modeKeys[static_cast<int>(GameSettings::Current().windowMode)]);
                        },
                        [](int direction) {
                            Change([direction](GameSettings& s) {
                                s.windowMode = Cycle(s.windowMode, direction, 3);
                            });
                        },
                        nullptr, nullptr});
        rows.push_back({Text("settings.display.resolution"),
                        [this] {
                            const GameSettings& s = GameSettings::Current();
                            if (s.fullscreenWidth <= 0) return Text("settings.display.native");
                            return std::to_string(s.fullscreenWidth) + " x " +
                                   std::to_string(s.fullscreenHeight);
                        },
                        [](int direction) {
                            Change([direction](GameSettings& s) {
                                // The entry 0 x 0 stands for the display's own mode and keeps the
                                // list from being empty, so the clamp below has a valid range even
                                // without a display query.
                                std::vector<std::pair<int, int>> sizes = {{0, 0}};
                                if (GameSettings::displayQuery) {
                                    auto offered = GameSettings::displayQuery(s.display).sizes;
                                    // Largest first on the display: the list runs up from
                                    // the display's own mode at its start.
                                    sizes.insert(sizes.end(), offered.begin(), offered.end());
                                }
                                // A saved size the display does not offer matches nothing and
                                // leaves this at 0. Forth then goes to the first size offered, and
                                // back goes to the display's own mode.
                                size_t at = 0;
                                for (size_t i = 0; i < sizes.size(); ++i)
                                    if (sizes[i].first == s.fullscreenWidth &&
                                        sizes[i].second == s.fullscreenHeight)
                                        at = i;
                                long next = static_cast<long>(at) + direction;
                                next = std::clamp(next, 0L, static_cast<long>(sizes.size()) - 1);
                                s.fullscreenWidth = sizes[static_cast<size_t>(next)].first;
                                s.fullscreenHeight = sizes[static_cast<size_t>(next)].second;
                            });
                        },
                        nullptr, nullptr});
        rows.push_back({Text("settings.display.display"),
                        [] { return std::to_string(GameSettings::Current().display + 1); },
                        [](int direction) {
                            Change([direction](GameSettings& s) {
                                // Raised to at least 1 because std::clamp needs its upper limit,
                                // count - 1, to be no lower than 0. Without a display query only
                                // the first display can be chosen.
                                int count =
                                    GameSettings::displayQuery
                                        ? std::max(1, GameSettings::displayQuery(0).displays)
                                        : 1;
                                s.display = std::clamp(s.display + direction, 0, count - 1);
                            });
                        },
                        nullptr, nullptr});
        rows.push_back(toggle("settings.display.vsync", &GameSettings::vsync));
        rows.push_back({Text("settings.display.cap"),
                        [this] {
                            int cap = GameSettings::Current().frameCap;
                            return cap > 0 ? std::to_string(cap) : Text("settings.off");
                        },
                        [](int direction) {
                            Change([direction](GameSettings& s) {
                                // The 0 at the start means no cap, so going back from 30 switches
                                // the cap off, and the value then reads as off.
                                s.frameCap = StepIn<int>({0, 30, 60, 90, 120, 144, 240}, s.frameCap,
                                                         direction);
                            });
                        },
                        nullptr, nullptr});
        rows.push_back(presetRow());
        break;
    }
    case Page::Quality: {
        rows.push_back(presetRow());
        rows.push_back({Text("settings.quality.scale"),
                        [] { return Percent(GameSettings::Current().renderScale); },
                        [](int direction) {
                            Change([direction](GameSettings& s) {
                                s.renderScale = StepIn<float>({0.5f, 0.6f, 0.75f, 0.85f, 1.0f},
                                                              s.renderScale, direction);
                            });
                        },
                        nullptr, nullptr});
        // Indexed by the numeric value of ShadowQuality. The clamp to 0..2 in the step relies on
        // the same three members.
        const char* shadowKeys[] = {"settings.off", "settings.quality.low",
                                    "settings.quality.high"};
        rows.push_back(
            {Text("settings.quality.shadows"),
             [this, shadowKeys] {
                 return Text(shadowKeys[static_cast<int>(GameSettings::Current().shadows)]);
             },
             [](int direction) {
                 Change([direction](GameSettings& s) {
                     int next = std::clamp(static_cast<int>(s.shadows) + direction, 0, 2);
                     s.shadows = static_cast<platform::ShadowQuality>(next);
                 });
             },
             nullptr, nullptr});
        rows.push_back(
            {Text("settings.quality.distance"),
             [] {
                 return std::to_string(std::lround(GameSettings::Current().viewDistance)) + " m";
             },
             [](int direction) {
                 Change([direction](GameSettings& s) {
                     // The settings accept distances down to 100, below the first choice here.
                     // Such a value snaps to 150 with either arrow.
                     s.viewDistance = StepIn<float>({150, 200, 300, 400, 600, 800, 1200, 2000},
                                                    s.viewDistance, direction);
                 });
             },
             nullptr, nullptr});
        break;
    }
    case Page::Controls:
        rows.push_back({Text("settings.controls.sensitivity"),
                        [] {
                            char text[16];
                            std::snprintf(text, sizeof(text), "%.2f",
                                          GameSettings::Current().cameraSensitivity);
                            return std::string(text);
                        },
                        [](int direction) {
                            Change([direction](GameSettings& s) {
                                // Narrower than the 0.1 to 10 the settings accept. A saved 10 is
                                // shown as 10.00, and either arrow brings it to 4, the nearest
                                // choice.
                                s.cameraSensitivity =
                                    StepIn<float>({0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 2, 3, 4},
                                                  s.cameraSensitivity, direction);
                            });
                        },
                        nullptr, nullptr});
        rows.push_back(toggle("settings.controls.invertx", &GameSettings::invertCameraX));
        rows.push_back(toggle("settings.controls.inverty", &GameSettings::invertCameraY));
        // With no step the row has no arrows, and only a click on its value opens the bindings.
        rows.push_back({Text("settings.controls.bindings"),
                        [this] { return Text("settings.controls.change"); }, nullptr,
                        [this] { ShowPage(Page::Bindings); }, nullptr});
        rows.push_back({Text("settings.controls.reset"),
                        [this] { return Text("settings.controls.resetbutton"); }, nullptr,
                        [this] {
                            // Set comes first because SaveCurrent writes the bindings in force. If
                            // saving fails the defaults still apply for now, and the message says
                            // they were not saved.
                            platform::InputBindings::Set(platform::InputBindings::Defaults());
                            std::string error;
                            SetMessage(platform::InputBindings::SaveCurrent(&error)
                                           ? Text("settings.bind.reset")
                                           : Text("settings.bind.notsaved"));
                        },
                        nullptr});
        break;
    case Page::Bindings:
        return BindingRows();
    case Page::Language: {
        // Each language is named in the language on show, from the table.
        const std::vector<std::pair<std::string, std::string>> languages = {
            {Localizer::DefaultLocalizationName, "settings.language.english"},
            {Localizer::DefaultChineseLocalization, "settings.language.chinese"}};
        rows.push_back({Text("settings.language"),
                        [this, languages] {
                            for (const auto& [name, key] : languages)
                                if (name == Localizer::Localization()) return Text(key);
                            // A language outside the list is shown by the service's own name for
                            // it.
                            return Localizer::Localization();
                        },
                        [languages](int direction) {
                            size_t at = 0;
                            for (size_t i = 0; i < languages.size(); ++i)
                                if (languages[i].first == Localizer::Localization()) at = i;
                            // The cast turns -1 into the largest size_t, and the unsigned sum
                            // wraps to at + size - 1. From the first of two languages, back gives
                            // (0 + 2 - 1) % 2 = 1. Both arrows therefore switch to the other
                            // language.
                            size_t next = (at + languages.size() +
                                           static_cast<size_t>(direction > 0 ? 1 : -1)) %
                                          languages.size();
                            // Every label of every screen listens to this change.
                            Localizer::Instance()->SetLocalization(languages[next].first);
                            // The change above can reach OnLanguageChanged, which replaces rows_
                            // while this closure runs. The captured list is still there because
                            // StepRow runs a copy of the closure.
                            platform::Log::Info("Language set to " + languages[next].first);
                        },
                        nullptr, nullptr});
        break;
    }
    case Page::Gameplay:
        rows.push_back(toggle("settings.gameplay.aids", &GameSettings::precisionAids));
        rows.push_back(toggle("settings.gameplay.reminders", &GameSettings::reminders));
        rows.push_back(toggle("settings.gameplay.autopause", &GameSettings::autoPause));
        break;
    }
    return rows;
}

// Counts what BindingRows would list without building it: three tuning rows for each of two sticks
// and two for each lever. A tuning row added there must be counted here too.
int ScreenSettings::bindingsPageCount() const {
    // The slots and the tuning rows (dead zone and inversion per stick and lever).
    const platform::InputBindings& b = platform::InputBindings::Current();
    int count = static_cast<int>(b.Slots().size()) + 2 * 3 + static_cast<int>(b.levers.size()) * 2;
    // Adding one less than the divisor rounds up: with 5 rows a page, 41 rows would give (41 + 4)
    // / 5 = 9 pages. There is at least one page, even for an empty list.
    return std::max(1, (count + BindingRowsPerPage - 1) / BindingRowsPerPage);
}

// Splits a slot's id into the control's translated name and the field after the last dot.
// "levers[2].padAxis" gives the lever's name with " 3", because people count from 1, and
// "padAxis". An id of neither a stick nor an indexed control gives an empty action. rfind with
// position 0 tests only whether the id starts with the prefix.
std::pair<std::string, std::string> ScreenSettings::SlotAction(const std::string& id) const {
    // "sticks.left.up", "levers[2].padAxis", "switches[0].key"
    std::string field = id.substr(id.rfind('.') + 1);
    std::string action;
    if (id.rfind("sticks.left", 0) == 0) action = Text("settings.bind.leftstick");
    if (id.rfind("sticks.right", 0) == 0) action = Text("settings.bind.rightstick");
    size_t open = id.find('[');
    if (open != std::string::npos) {
        int number = std::atoi(id.c_str() + open + 1) + 1;
        action = Text(id.rfind("levers", 0) == 0 ? "settings.bind.lever" : "settings.bind.switch") +
                 " " + std::to_string(number);
    }
    return {action, field};
}

std::string ScreenSettings::SlotLabel(const std::string& id) const {
    auto [action, field] = SlotAction(id);
    // The field becomes part of a text key, so each field name a slot id can end in needs its own
    // "settings.bind.field." entry in the language table.
    return action + ": " + Text("settings.bind.field." + field);
}

// Builds the complete list of bindings with tuning rows after each stick and lever, then returns
// one page of it plus the row that turns pages. Values are looked up again by slot id or index on
// each call, so rows stay right after the bindings are replaced.
std::vector<ScreenSettings::Row> ScreenSettings::BindingRows() {
    using platform::InputBindings;
    std::vector<Row> all;
    auto shown = [](const InputBindings::Slot& slot, const std::string& name) -> std::string {
        if (name.empty()) return "-";
        return slot.kind == InputBindings::SlotKind::Key ? platform::KeyLabels::Label(name)
                                                         : PadLabel(name);
    };
    std::string lastAction;
    auto addTuning = [this, &all](const std::string& action, const std::string& id) {
        // Dead zone and inversion of the stick or lever whose slots were just listed.
        bool stick = id.rfind("sticks.", 0) == 0;
        // Sticks are 0 for left and 1 for right. A lever's index is the number after the bracket,
        // so "levers[2].padAxis" gives 2.
        int index = stick ? (id.rfind("sticks.left", 0) == 0 ? 0 : 1)
                          : std::atoi(id.c_str() + id.find('[') + 1);
        // Returns a reference into the bindings in force, so an assignment through it takes effect
        // at once, without Set. It is looked up on every call and must not be stored, because Set
        // replaces those bindings on a reset or a new binding.
        auto zone = [stick, index]() -> float& {
            InputBindings& b = const_cast<InputBindings&>(InputBindings::Current());
            return stick ? b.sticks[index].deadZone : b.levers[static_cast<size_t>(index)].deadZone;
        };
        // Reports only a failure. The changed value stays in force either way.
        auto save = [this] {
            if (!InputBindings::SaveCurrent()) SetMessage(Text("settings.bind.notsaved"));
        };
        all.push_back({action + ": " + Text("settings.bind.deadzone"),
                       [zone] { return Percent(zone()); },
                       [zone, save](int direction) {
                           // Steps of 0.05, rounded to twentieths: 0.12 going forth is 0.17, times
                           // 20 is 3.4, rounded 3, giving 0.15.
                           float next = std::round((zone() + 0.05f * direction) * 20) / 20;
                           zone() = std::clamp(next, 0.0f, InputBindings::MaxDeadZone);
                           save();
                       },
                       nullptr, nullptr});
        // Takes all by reference because it runs only while the list is being built. The closures
        // it stores outlive that, so they hold ref and save by value.
        auto flag = [this, &all, action, save](const std::string& key, std::function<bool&()> ref) {
            all.push_back({action + ": " + Text(key),
                           [this, ref] { return Text(ref() ? "settings.on" : "settings.off"); },
                           [ref, save](int) {
                               ref() = !ref();
                               save();
                           },
                           nullptr, nullptr});
        };
        auto bindings = [] { return &const_cast<InputBindings&>(InputBindings::Current()); };
        // The explicit bool& return types are needed: without them the lambdas would return a
        // copy, and flipping it would not change the binding.
        if (stick) {
            flag("settings.bind.invertx",
                 [bindings, index]() -> bool& { return bindings()->sticks[index].invertX; });
            flag("settings.bind.inverty",
                 [bindings, index]() -> bool& { return bindings()->sticks[index].invertY; });
        } else {
            flag("settings.bind.invert", [bindings, index]() -> bool& {
                return bindings()->levers[static_cast<size_t>(index)].invert;
            });
        }
    };
    const std::vector<InputBindings::Slot> slots = InputBindings::Current().Slots();
    std::string lastId;
    // Relies on the slots of one control standing together. A change of action means the previous
    // control is complete, so its tuning rows go in before the new control's first slot. If a
    // control's slots were scattered, its tuning rows would appear more than once.
    for (const InputBindings::Slot& slot : slots) {
        auto [action, field] = SlotAction(slot.id);
        // Switches have neither a dead zone nor an inversion, so only sticks and levers get tuning
        // rows.
        bool tunable = lastId.rfind("sticks.", 0) == 0 || lastId.rfind("levers", 0) == 0;
        if (!lastAction.empty() && action != lastAction && tunable) addTuning(lastAction, lastId);
        lastAction = action;
        lastId = slot.id;
        std::string label = SlotLabel(slot.id);
        all.push_back({label,
                       [slot, shown] {
                           const std::string* name = InputBindings::Current().Find(slot.id);
                           return shown(slot, name ? *name : "");
                       },
                       nullptr, [this, slot, label] { BeginCapture(slot, label); },
                       [slot] {
                           const InputBindings& b = InputBindings::Current();
                           const std::string* name = b.Find(slot.id);
                           // When Holders reports another slot for the same input name and kind,
                           // Refresh paints this value red.
                           return name && !b.Holders(*name, slot.kind, slot.id).empty();
                       }});
    }
    // A control is normally closed by the first slot of the next one. A lever at the end of the
    // list has no next one, so it is closed here.
    if (lastId.rfind("levers", 0) == 0) addTuning(lastAction, lastId);

    int pages =
        std::max(1, (static_cast<int>(all.size()) + BindingRowsPerPage - 1) / BindingRowsPerPage);
    // The page number may come from a longer list, so it is brought into range before it is used
    // to cut out a page.
    bindingsPage_ = std::clamp(bindingsPage_, 0, pages - 1);
    // Both ends are capped at the list's size, since an iterator past the end is invalid. The last
    // page may therefore be shorter than the others.
    std::vector<Row> rows(all.begin() + std::min<long>(static_cast<long>(all.size()),
                                                       bindingsPage_ * BindingRowsPerPage),
                          all.begin() + std::min<long>(static_cast<long>(all.size()),
                                                       (bindingsPage_ + 1) * BindingRowsPerPage));
    // The last row turns the pages; its value resets every binding.
    rows.push_back({Text("settings.bind.page") + " " + std::to_string(bindingsPage_ + 1) + " / " +
                        std::to_string(pages),
                    [this] { return Text("settings.controls.resetbutton"); },
                    [this, pages](int direction) {
                        // Holds at the first and last page instead of going round. Only rows_ is
                        // replaced here; StepRow refreshes the widgets afterwards.
                        bindingsPage_ = std::clamp(bindingsPage_ + direction, 0, pages - 1);
                        rows_ = BindingRows();
                    },
                    [this] {
                        // The rows need no rebuild: their closures read the bindings again when
                        // PressRow refreshes.
                        InputBindings::Set(InputBindings::Defaults());
                        SetMessage(InputBindings::SaveCurrent() ? Text("settings.bind.reset")
                                                                : Text("settings.bind.notsaved"));
                    },
                    nullptr});
    return rows;
}

void ScreenSettings::BeginCapture(const platform::InputBindings::Slot& slot,
                                  const std::string& label) {
    capturing_ = slot;
    capturingLabel_ = label;
    // The click that opened the prompt is not the answer: inputs count from the next frame.
    captureFrames_ = 0;
    Refresh();
}

// Also used when nothing is being captured, as OnShow does; it then only clears empty state and
// redraws. The bindings are not touched, so cancelling keeps the old input.
void ScreenSettings::CancelCapture() {
    capturing_ = {};
    capturingLabel_.clear();
    if (built_) Refresh();
}

void ScreenSettings::Update() {
    if (!waitingForInput()) return;
    // The first Update after BeginCapture raises the count to 1 and returns; from the second on,
    // inputs are read.
    if (++captureFrames_ < 2) return;
    using platform::Input;
    using Kind = platform::InputBindings::SlotKind;
    std::string name;
    // Only the kind of input the slot takes is read, so a key press cannot answer a prompt for a
    // gamepad button. An empty name, from no input or a refused one, keeps the prompt waiting for
    // the next frame.
    switch (capturing_.kind) {
    case Kind::Key:
        name = Input::KeyPressedThisFrame();
        // Escape goes back (it cancels the prompt through OnBack); the window's own keys
        // (screenshot, overlay, full screen) are no control.
        if (name == "Escape" || name == "F3" || name == "F11" || name == "F12") name.clear();
        break;
    case Kind::PadButton:
        name = Input::GamepadButtonPressedThisFrame();
        // Start and Back go back on every page; they stay free for that.
        if (name == "start") name.clear();
        break;
    case Kind::PadAxis:
        name = Input::GamepadAxisPushedThisFrame();
        break;
    }
    if (!name.empty()) FinishCapture(name);
}

void ScreenSettings::FinishCapture(const std::string& name) {
    using platform::InputBindings;
    // Works on a copy and puts it in force in one go with Set, so the bindings in use are never
    // half changed.
    InputBindings changed = InputBindings::Current();
    std::vector<InputBindings::Slot> swapped;
    // Copied before Assign, which overwrites the slot; the message may need the old name later.
    // Find is dereferenced unchecked, so the slot's id must exist in the current bindings.
    const std::string previous = *changed.Find(capturing_.id);
    changed.Assign(capturing_.id, name, &swapped);
    InputBindings::Set(changed);
    bool saved = InputBindings::SaveCurrent();
    std::string shownName = capturing_.kind == InputBindings::SlotKind::Key
                                ? platform::KeyLabels::Label(name)
                                : PadLabel(name);
    std::string text = Text("settings.bind.done");
    if (!swapped.empty()) {
        // "{0} came from {1}: it now has {2}"
        text = Text("settings.bind.swapped");
        // Replaces the first occurrence only, and a translation that leaves out a token is simply
        // left without it.
        auto replace = [&text](const std::string& token, const std::string& with) {
            if (size_t at = text.find(token); at != std::string::npos)
                text.replace(at, token.size(), with);
        };
        // For example, if this slot had W and the player presses S, which another slot held, the
        // message names S, then the other slot, then W. An empty previous input is shown as "-".
        replace("{0}", shownName);
        replace("{1}", SlotLabel(swapped.front().id));
        const InputBindings::Slot& other = swapped.front();
        replace("{2}", previous.empty() ? "-"
                       : other.kind == InputBindings::SlotKind::Key
                           ? platform::KeyLabels::Label(previous)
                           : PadLabel(previous));
    }
    // Comes last so that a failed save replaces the success text. The new binding is already in
    // force by then and is lost only when the saved ones are loaded again.
    if (!saved) text = Text("settings.bind.notsaved");
    // Cleared before the Refresh below, so that it closes the prompt instead of drawing it again.
    capturing_ = {};
    capturingLabel_.clear();
    SetMessage(text);
    rows_ = MakeRows(page_);
    Refresh();
}

} // namespace Construction
