// Every screen and panel of the shipped content, laid out at the window sizes players use:
// no two controls or texts may cover each other and none may stick out of the window.
#include "frame/GameManager.h"
#include "gui/GUIController.h"
#include "gui/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/render/ImageFile.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiContext.h"
#include "profile/CarsConfig.h"
#include "profile/ContractsConfig.h"
#include "profile/DataFolder.h"
#include "profile/PlayerProfile.h"
#include "screens/menus/ContractsGUI.h"
#include "screens/menus/PopupUI.h"
#include "screens/settings/ScreenSettings.h"
#include "story/StoryUI.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/controls/DriveGui.h"
#include "vehicles/controls/ScreenCarsControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Construction;
using platform::GameObject;
using platform::Rect;
using platform::Transform;
using testing_support::DataFolder;
using testing_support::TestWorld;
using testing_support::UseShippedContent;

namespace {

// The common window sizes, and a very wide, low window.
constexpr int kSizes[][2] = {{1024, 600}, {1280, 720}, {1920, 1080}, {3840, 2160}, {1920, 500}};
constexpr float kSlack = 1; ///< pixels two items may share, rounding aside

template <class T> T* Enabled(GameObject& object) {
    for (const auto& component : object.components())
        if (auto* c = dynamic_cast<T*>(component.get()); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

bool Above(const GameObject* ancestor, const GameObject* object) {
    for (Transform* t = object->transform()->parent(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

std::string PathOf(const GameObject* object) {
    std::string path = object->name;
    for (Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

/// Whether a sprite (or a plain colour without one) hides what is drawn behind it.
bool Opaque(const platform::Image& image) {
    if (image.drawColor().a < 0.999f) return false;
    if (image.sprite.empty()) return true;
    static std::map<std::string, bool> known;
    auto found = known.find(image.sprite);
    if (found != known.end()) return found->second;
    platform::Bitmap picture;
    bool opaque = false;
    if (platform::ImageFile::Load((testing_support::ShippedContentRoot() / image.sprite).string(),
                                  picture)) {
        // The middle of the picture: rounded corners may stay clear.
        const int x = picture.width / 2, y = picture.height / 2;
        opaque = picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] == 255;
    }
    known[image.sprite] = opaque;
    return opaque;
}

/// What a player sees of one view: its controls and texts, and the opaque backings drawn over
/// what came before, in drawing order.
struct Item {
    GameObject* object;
    Rect rect;                     ///< screen pixels: a text's own lines, a control's area
    Rect shown;                    ///< the part inside its scroll view
    GameObject* control = nullptr; ///< the control it belongs to (itself for a control)
    enum { Control, Label, Backing, Underlay } kind;
    size_t order;
};

class View {
public:
    void Collect() {
        auto& ui = platform::UiContext::Get();
        ui.Layout();
        items_.clear();
        window_ = {0, 0, static_cast<float>(ui.screenWidth()),
                   static_cast<float>(ui.screenHeight())};
        // Only scroll views clip; what leaves the window must show as leaving it.
        const Rect unclipped{-1e9f, -1e9f, 2e9f, 2e9f};
        for (platform::Canvas* canvas : ui.canvases())
            Visit(*canvas->gameObject(), unclipped, nullptr);
    }

    /// Every fault found, one a line.
    std::string Faults() const {
        std::ostringstream out;
        for (const Item& item : items_) {
            const Rect& r = item.shown;
            if (r.width <= 0 || r.height <= 0) continue;
            if (r.x < -kSlack || r.y < -kSlack || r.xMax() > window_.width + kSlack ||
                r.yMax() > window_.height + kSlack)
                out << "  " << PathOf(item.object) << " leaves the window\n";
        }
        // A text over the world needs something under it to stay readable.
        for (const Item& item : items_)
            if (item.kind == Item::Label && item.shown.width > 0 && item.shown.height > 0 &&
                !OnBackdrop(item))
                out << "  " << PathOf(item.object) << " has no backdrop\n";
        for (size_t a = 0; a < items_.size(); ++a)
            for (size_t b = a + 1; b < items_.size(); ++b)
                if (Covers(items_[a], items_[b]))
                    out << "  " << PathOf(items_[a].object) << " and " << PathOf(items_[b].object)
                        << " overlap\n";
        return out.str();
    }

private:
    void Visit(GameObject& object, Rect clip, GameObject* control) {
        if (!object.activeInHierarchy()) return;
        auto* rect = object.GetComponent<platform::RectTransform>();
        if (rect) {
            const Rect& r = rect->screenRect();
            if (Enabled<platform::Selectable>(object) ||
                Enabled<platform::OnScreenJoystick>(object)) {
                control = &object;
                Add(object, r, clip, control, Item::Control);
            }
            if (auto* text = Enabled<platform::Text>(object);
                text && !text->text.empty() && text->drawColor().a > 0.01f)
                Add(object, TextLines(*text, *rect), clip, control, Item::Label);
            if (auto* image = Enabled<platform::Image>(object)) {
                if (Opaque(*image))
                    Add(object, r, clip, control, Item::Backing);
                else if (image->drawColor().a >= 0.5f)
                    Add(object, r, clip, control, Item::Underlay);
            }
            if (Enabled<platform::ScrollRect>(object)) clip = clip.Intersect(r);
        }
        Transform* t = object.transform();
        for (int i = 0; i < t->childCount(); ++i)
            Visit(*t->GetChild(i)->gameObject(), clip, control);
    }

    void Add(GameObject& object, const Rect& rect, const Rect& clip, GameObject* control,
             decltype(Item::kind) kind) {
        items_.push_back({&object, rect, rect.Intersect(clip), control, kind, items_.size()});
    }

    /// The rectangle the lines of a text take, placed in its rectangle as drawn.
    static Rect TextLines(const platform::Text& text, const platform::RectTransform& rect) {
        const Rect& r = rect.screenRect();
        float scale = rect.canvas() ? rect.canvas()->scaleFactor() : 1.0f;
        float size = static_cast<float>(text.fontSize) * scale;
        bool wrap = text.horizontalOverflow == platform::HorizontalWrapMode::Wrap && r.width > 0;
        platform::Vector2 measured =
            platform::UiContext::Get().MeasureText(text.text, size, wrap ? r.width : -1);
        float lines = std::max(1.0f, std::round(measured.y / size));
        float height = lines * size * text.lineSpacing;
        float width = std::min(measured.x, wrap ? r.width : measured.x);
        float x = r.x + (r.width - width) * platform::HorizontalFraction(text.alignment);
        float top =
            r.yMax() - (r.height - height) * (1 - platform::VerticalFraction(text.alignment));
        return {x, top - height, width, height};
    }

    bool OnBackdrop(const Item& label) const {
        const Rect& r = label.shown;
        for (const Item& under : items_) {
            if (under.order >= label.order) break;
            if (under.kind != Item::Backing && under.kind != Item::Underlay) continue;
            const Rect& o = under.shown;
            if (o.x <= r.x + kSlack && o.y <= r.y + kSlack && o.xMax() >= r.xMax() - kSlack &&
                o.yMax() >= r.yMax() - kSlack)
                return true;
        }
        return false;
    }

    /// Whether two items (a drawn before b) visibly cover each other.
    bool Covers(const Item& a, const Item& b) const {
        if (a.kind >= Item::Backing || b.kind >= Item::Backing) return false;
        // A control's own texts and parts sit on it by design.
        if (a.control && a.control == b.control) return false;
        if (Above(a.object, b.object) || Above(b.object, a.object)) return false;
        Rect both = a.shown.Intersect(b.shown);
        if (both.width <= kSlack || both.height <= kSlack) return false;
        // Hidden where they meet: b lies on an opaque backing drawn over a.
        for (const Item& backing : items_) {
            if (backing.kind != Item::Backing || backing.order <= a.order) continue;
            if (backing.object != b.object && !Above(backing.object, b.object)) continue;
            if (Above(backing.object, a.object)) continue;
            const Rect& o = backing.shown;
            if (o.x <= both.x && o.y <= both.y && o.xMax() >= both.xMax() &&
                o.yMax() >= both.yMax())
                return false;
        }
        return true;
    }

    std::vector<Item> items_;
    Rect window_;
};

/// Lays the current view out at every size and records what is wrong, under this name.
void CheckAtEverySize(const std::string& view, std::string& faults) {
    auto& ui = platform::UiContext::Get();
    View seen;
    for (const auto& size : kSizes) {
        ui.SetScreenSize(size[0], size[1]);
        seen.Collect();
        std::string found = seen.Faults();
        if (!found.empty())
            faults += view + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                      ":\n" + found;
    }
    ui.SetScreenSize(1920, 1080);
}

/// Shows each screen of the scene's screen manager in turn and checks it.
void CheckEveryScreen(TestWorld& test, const std::string& where, std::string& faults) {
    GUIController* gui = GUIController::Instance();
    ASSERT_NE(gui, nullptr);
    std::vector<Screen*> screens;
    // A vehicle's panel screens are shown by its driving mode, not on their own.
    for (const auto& screen : gui->screens)
        if (screen && !dynamic_cast<ScreenCarsControl*>(screen.get()))
            screens.push_back(screen.get());
    for (Screen* screen : screens) {
        gui->showScreen(screen);
        test.Step(2);
        CheckAtEverySize(where + " " + screen->gameObject()->name, faults);
    }
}

/// The languages the game ships, by the names of their text files.
std::vector<std::string> ShippedLanguages() {
    std::vector<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(
             testing_support::ShippedContentRoot() / "Localization"))
        if (entry.path().extension() == ".txt") languages.push_back(entry.path().stem().string());
    std::sort(languages.begin(), languages.end());
    return languages;
}

struct LayoutScene {
    explicit LayoutScene(const std::string& language) {
        platform::Application::SetSystemLanguage(language);
        UseShippedContent();
    }
    ~LayoutScene() { platform::UiContext::Get().SetScreenSize(1920, 1080); }
    DataFolder data;
    TestWorld test;
};

} // namespace

// Texts differ in length between languages, so every view is checked in each.
class ShippedLayout : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLayout, MenuScreensAndPanelsFitAndDoNotOverlap) {
    LayoutScene scene(GetParam());
    platform::UiContext::Get().Install(scene.test.world());
    ASSERT_TRUE(scene.test.world().LoadSceneNow("menu"));
    scene.test.Step(3);
    // The story's lines cover the pages of a new profile on purpose: the first is tapped away
    // and the story ended here so that the pages underneath are checked.
    for (StoryUI* dialog : platform::FindObjectsOfType<StoryUI>())
        dialog->Hide();
    PlayerProfile::Instance()->FinishStory();
    scene.test.Step(3);
    std::string faults;
    CheckEveryScreen(scene.test, "menu", faults);

    // The panels the contract list opens over itself: a contract's missions, and the vehicles
    // a locked contract needs.
    int lists = 0;
    for (const auto& screen : GUIController::Instance()->screens) {
        GUIController::Instance()->showScreen(screen.get());
        scene.test.Step(2);
        for (ContractsGUI* contracts : platform::FindObjectsOfType<ContractsGUI>()) {
            ++lists;
            ContractsConfig* config = contracts->contractsConfig.get();
            ASSERT_TRUE(config && !config->contracts.empty());
            contracts->OpenContract(config->contracts.front());
            scene.test.Step(2);
            CheckAtEverySize("menu missions of the first contract", faults);
            if (auto* menu = contracts->missionsMenu.get()) menu->SetActive(false);
            contracts->ShowPopup(config->contracts.back());
            scene.test.Step(2);
            CheckAtEverySize("menu vehicles wanted by the last contract", faults);
            if (PopupUI* popup = contracts->popupUI.get()) popup->Close();
        }
    }
    EXPECT_GT(lists, 0);
    EXPECT_EQ(faults, "");
}

TEST_P(ShippedLayout, GameScreensAndVehiclePanelsFitAndDoNotOverlap) {
    LayoutScene scene(GetParam());
    platform::UiContext::Get().Install(scene.test.world());
    ASSERT_TRUE(scene.test.world().LoadSceneNow(GameManager::GAME_SCENE_NAME));
    scene.test.Step(3);
    std::string faults;
    CheckEveryScreen(scene.test, "game", faults);

    // Each vehicle's panel, in each of its screens, with the HUD and the general controls.
    auto* cars = platform::Resources::Load<CarsConfig>("config/cars.json");
    ASSERT_NE(cars, nullptr);
    auto drives = platform::FindObjectsOfType<DriveGui>();
    ASSERT_EQ(drives.size(), 1u);
    DriveGui* drive = drives.front();
    std::set<const platform::Template*> seen;
    for (const CarConfig& car : cars->cars) {
        const platform::Template* panel = car.carGuiTemplate.get();
        if (!panel || !seen.insert(panel).second) continue;
        drive->AddDriveGui(platform::Instantiate(*panel));
        scene.test.Step(2);
        std::vector<ScreenCarsControl*> screens = drive->PanelScreens();
        for (size_t i = 0; i < screens.size(); ++i) {
            GUIController::Instance()->showScreen(screens[i]);
            if (drive->generalGui)
                drive->generalGui->SetActive(screens[i]->useGeneralDriveControls);
            scene.test.Step(2);
            CheckAtEverySize(car.name + " panel screen " + std::to_string(i), faults);
        }
        // The game's screens open over the panel, which keeps its mode button.
        drive->SetGuiMode(DrivingMode::DriveMode);
        CheckEveryScreen(scene.test, car.name + " with", faults);
        drive->RemoveDriveGui();
        scene.test.Step(2);
    }
    EXPECT_EQ(faults, "");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLayout, ::testing::ValuesIn(ShippedLanguages()),
                         [](const auto& info) { return info.param; });

// The settings page, every tab and every page of the bindings list, and the rebinding
// prompt, in every language and at every window size.
TEST_P(ShippedLayout, SettingsPagesFitAndDoNotOverlap) {
    LayoutScene scene(GetParam());
    platform::UiContext::Get().Install(scene.test.world());
    ASSERT_TRUE(scene.test.world().LoadSceneNow("menu"));
    scene.test.Step(3);
    for (StoryUI* dialog : platform::FindObjectsOfType<StoryUI>())
        dialog->Hide();
    ScreenSettings* settings = ScreenSettings::Open();
    ASSERT_NE(settings, nullptr);
    scene.test.Step(2);
    std::string faults;
    using Page = ScreenSettings::Page;
    for (Page page : {Page::Sound, Page::Display, Page::Quality, Page::Controls, Page::Language,
                      Page::Gameplay}) {
        settings->ShowPage(page);
        scene.test.Step(2);
        CheckAtEverySize("settings " + platform::EnumToString(page), faults);
    }
    settings->ShowPage(Page::Bindings);
    for (int i = 0; i < settings->bindingsPageCount(); ++i) {
        settings->ShowPage(Page::Bindings);
        scene.test.Step(2);
        CheckAtEverySize("settings bindings page " + std::to_string(i + 1), faults);
        settings->StepRow(settings->rowCount() - 1, +1);
    }
    settings->PressRow(0);
    scene.test.Step(2);
    CheckAtEverySize("settings rebinding prompt", faults);
    EXPECT_EQ(faults, "");
}
