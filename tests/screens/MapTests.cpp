// The map screen's markers and the map snapshot tool.
#include "gui/GUIController.h"
#include "missions/Contract.h"
#include "missions/Mission.h"
#include "missions/MissionController.h"
#include "missions/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "screens/map/MapButton.h"
#include "screens/map/ScreenMap.h"
#include "screens/map/TakeScreenshot.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/Car.h"
#include "vehicles/CarController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace Construction;
using platform::GameObject;
using platform::LogLevel;
using platform::Vector2;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

// A 100 x 100 m map seen by a top-down orthographic camera over the origin, its picture
// 512 pixels square shown 1024 units wide on the map screen; a vehicle and a HUD screen.
struct MapScene {
    TestWorld test;
    GUIController* gui = nullptr;
    Screen* hud = nullptr;
    ScreenMap* map = nullptr;
    platform::Camera* camera = nullptr;
    platform::Image* user = nullptr;
    platform::Image* target = nullptr;
    Car* car = nullptr;

    MapScene() {
        camera = test.Make<platform::Camera>("MapCamera");
        camera->orthographic = true;
        camera->orthographicSize = 50;
        camera->transform()->SetPosition(Vector3(0, 100, 0));
        camera->transform()->SetEulerAngles(Vector3(90, 0, 0));

        GameObject* hudObject = GameObject::Create("HUD");
        hud = hudObject->AddComponent<Screen>();
        hud->canvases.emplace_back(hudObject);

        GameObject* mapObject = GameObject::Create("ScreenMap");
        mapObject->AddComponent<platform::RectTransform>();
        map = mapObject->AddComponent<ScreenMap>();
        map->canvases.emplace_back(mapObject);
        map->screenPauseGame = true;
        GameObject* picture = GameObject::Create("Picture", mapObject->transform());
        picture->AddComponent<platform::RectTransform>()->sizeDelta = Vector2(1024, 1024);
        auto* image = picture->AddComponent<platform::RawImage>();
        image->SetTexture(1, 512, 512);
        map->mapImage = image;
        user = Marker("User", picture);
        target = Marker("Target", picture);
        map->userMarker = user;
        map->targetMarker = target;
        mapObject->SetActive(false);

        gui = GUIController::Instance();
        gui->screens = {hud, map};
        CarController* cars = CarController::Instance();
        car = test.Make<Car>("Vehicle");
        cars->currentCar = car;
        test.Step();
        gui->showScreen(hud);
    }
    ~MapScene() { gui->ResumeGame(); }

    static platform::Image* Marker(const char* name, GameObject* parent) {
        GameObject* object = GameObject::Create(name, parent->transform());
        object->AddComponent<platform::RectTransform>();
        return object->AddComponent<platform::Image>();
    }
    static Vector2 At(platform::Image* marker) {
        return marker->GetComponent<platform::RectTransform>()->anchoredPosition;
    }
    float UserTurn() const { return user->transform()->localEulerAngles().z; }
};

void ExpectNear(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
}

} // namespace

TEST(MapScreen, ConvertsCameraPixelsByThePictureScale) {
    MapScene s;
    // 1024 units showing a 512-pixel texture: camera pixels double, their depth is ignored.
    ExpectNear(s.map->ConvertPosToMap(Vector3(100, 50, 7)), Vector2(200, 100));
    // A picture shown smaller than its texture, and not square.
    auto* rect = s.map->mapImage->GetComponent<platform::RectTransform>();
    rect->sizeDelta = Vector2(256, 128);
    ExpectNear(s.map->ConvertPosToMap(Vector3(512, 512, 0)), Vector2(256, 128));
}

TEST(MapScreen, MapButtonShowsTheMapAndResumeGoesBack) {
    MapScene s;
    GameObject::Create("Button")->AddComponent<MapButton>()->Click();
    EXPECT_EQ(s.gui->activeScreen.get(), s.map);
    s.map->OnResumeClick();
    EXPECT_EQ(s.gui->activeScreen.get(), s.hud);
}

TEST(MapScreen, ResumeDuringPlayGoesBackToTheGameNotToAClosedScreen) {
    // While a mission runs the briefing is closed (every screen hidden) but still the
    // manager's last screen; resuming must not show it again.
    MapScene s;
    s.gui->HideAllScreens();
    auto* button = GameObject::Create("Button")->AddComponent<MapButton>();
    button->Click();
    EXPECT_EQ(s.gui->activeScreen.get(), s.map);
    EXPECT_EQ(platform::Time::timeScale(), 0);
    s.map->OnResumeClick();
    EXPECT_FALSE(s.map->gameObject()->activeSelf());
    EXPECT_FALSE(s.hud->gameObject()->activeSelf());
    EXPECT_EQ(platform::Time::timeScale(), 1);
    // Opened again from a screen on show, resume goes back to that screen.
    s.gui->showScreen(s.hud);
    button->Click();
    s.map->OnResumeClick();
    EXPECT_EQ(s.gui->activeScreen.get(), s.hud);
    EXPECT_TRUE(s.hud->gameObject()->activeSelf());
}

TEST(MapScreen, WithoutAVehicleTheVehicleMarkerIsHidden) {
    MapScene s;
    platform::Destroy(s.car->gameObject());
    s.test.Step();
    s.gui->showScreen(s.map);
    EXPECT_FALSE(s.user->gameObject()->activeSelf());
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST(MapScreen, WithoutATargetOnlyTheVehicleMarkerIsPlaced) {
    MapScene s;
    s.car->transform()->SetPosition(Vector3(25, 0, -25));
    s.gui->showScreen(s.map);
    // 25 m right of the centre of a 100 m view is three quarters across 512 pixels (384),
    // doubled on the screen.
    ExpectNear(MapScene::At(s.user), Vector2(768, 256));
    EXPECT_FALSE(s.target->gameObject()->activeSelf());
    EXPECT_NEAR(s.UserTurn(), 90, 1e-3f); // heading along +z
    // The map camera's pixels span the picture, not the screen.
    EXPECT_EQ(s.camera->pixelWidth(), 512);
}

TEST(MapScreen, MarkersArePlacedAfreshEachTimeTheMapOpens) {
    MapScene s;
    // The current task's target point, through the mission controller.
    GameObject* targetPoint = GameObject::Create("TargetPoint");
    targetPoint->transform()->SetPosition(Vector3(-25, 0, 25));
    auto* contract = s.test.Make<Contract>("Contract");
    auto* mission = s.test.Make<Mission>("Mission", contract->transform());
    auto* task = s.test.Make<Task>("Task", mission->transform());
    s.test.Step();
    contract->missions = {mission};
    contract->currentMissionIndex = 0;
    mission->tasks = {task};
    mission->currentTaskIndex = 0;
    task->targetPoint = targetPoint->transform();
    s.test.Make<MissionController>("MissionController")->currentContract = contract;

    s.gui->showScreen(s.map);
    EXPECT_TRUE(s.target->gameObject()->activeSelf());
    ExpectNear(MapScene::At(s.target), Vector2(256, 768));
    ExpectNear(MapScene::At(s.user), Vector2(512, 512));

    // The markers stay while the map is open, and move the next time it is opened.
    s.car->transform()->SetPosition(Vector3(0, 0, 25));
    s.car->transform()->SetEulerAngles(Vector3(0, 90, 0));
    ExpectNear(MapScene::At(s.user), Vector2(512, 512));
    s.map->OnResumeClick();
    s.gui->showScreen(s.map);
    ExpectNear(MapScene::At(s.user), Vector2(512, 768));
    EXPECT_NEAR(s.UserTurn(), 0, 1e-3f); // heading along +x

    // Once the task has no target the marker goes away.
    task->targetPoint.Reset();
    s.map->OnResumeClick();
    s.gui->showScreen(s.map);
    EXPECT_FALSE(s.target->gameObject()->activeSelf());
}

TEST(MapSnapshot, WithoutAWindowNothingIsWrittenAndTheRequestEnds) {
    TestWorld test;
    platform::NullRenderer renderer;
    platform::Renderer* previous = platform::Renderer::Current();
    platform::Renderer::SetCurrent(&renderer);
    auto* camera = test.Make<platform::Camera>("MapCamera");
    auto* shot = camera->gameObject()->AddComponent<TakeScreenshot>();
    test.Step();
    EXPECT_EQ(shot->camera.get(), camera);
    EXPECT_FALSE(camera->enabled()); // it draws only for its pictures
    shot->takeHiResShot = true;
    test.Step();
    platform::Renderer::SetCurrent(previous);
    EXPECT_FALSE(shot->takeHiResShot);
    EXPECT_FALSE(shot->lastShotWritten());
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Error,
                                  "Cannot take screenshot: nothing is drawn without a window"));
    EXPECT_FALSE(std::filesystem::exists(test.contentFolder() / TakeScreenshot::TEXTURE_PATH));
}

TEST(MapScreen, ShippedTemplatesOpenTheMapOverItsPicture) {
    TestWorld test;
    testing_support::UseShippedContent();
    platform::Texture2D::ClearCache();
    // The map camera as the game scene holds it: over the middle of the 1024 m map.
    auto* camera = test.Make<platform::Camera>("MapCamera");
    camera->orthographic = true;
    camera->orthographicSize = 512;
    camera->transform()->SetPosition(Vector3(0, 200, 0));
    camera->transform()->SetEulerAngles(Vector3(90, 0, 0));
    CarController::Instance()->currentCar = test.Make<Car>("Vehicle");
    GUIController* gui = GUIController::Instance();
    std::string error;
    for (const char* path : {"templates/ui/map_screen.json", "templates/ui/map_button.json"}) {
        platform::Template* source = platform::Resources::LoadTemplate(path, &error);
        ASSERT_NE(source, nullptr) << error;
        ASSERT_NE(platform::Instantiate(*source), nullptr);
    }
    auto* map = gui->FindScreenWithCast<ScreenMap>();
    ASSERT_EQ(map, nullptr); // an inactive screen is listed by the scene, as the game scene does
    for (const auto& object : test.world().objects())
        if (object && object->GetComponent<ScreenMap>())
            gui->AddScreen(object->GetComponent<ScreenMap>());
    map = gui->FindScreenWithCast<ScreenMap>();
    ASSERT_NE(map, nullptr);
    GameObject* hudObject = GameObject::Create("HUD");
    Screen* hud = hudObject->AddComponent<Screen>();
    hud->canvases.emplace_back(hudObject);
    gui->AddScreen(hud);
    test.Step();
    gui->showScreen(hud);

    GameObject::Find("MapButton(Clone)")->GetComponent<platform::Button>()->onClick.Invoke();
    EXPECT_EQ(gui->activeScreen.get(), map);
    EXPECT_EQ(map->MapTextureWidth(), 1024);
    // The vehicle in the middle of the map sits in the middle of the 1000-unit picture.
    ExpectNear(map->userMarker->GetComponent<platform::RectTransform>()->anchoredPosition,
               Vector2(500, 500));
    EXPECT_FALSE(map->targetMarker->gameObject()->activeSelf());

    // The vehicle marker shows its heading: an arrow whose picture points along +x, the
    // direction an unturned marker stands for (a vehicle heading along world +x). Its tip, on
    // the middle row near the right edge, is drawn; the mirrored spot at the back is not.
    const std::string& sprite = map->userMarker->sprite;
    ASSERT_FALSE(sprite.empty());
    const platform::Texture2D* arrow = platform::Texture2D::Load(sprite);
    ASSERT_NE(arrow, platform::Texture2D::magenta()) << sprite;
    const int middle = arrow->height() / 2, inset = arrow->width() / 10;
    EXPECT_GT(arrow->GetPixel(arrow->width() - 1 - inset, middle).a, 0.5f);
    EXPECT_LT(arrow->GetPixel(inset, middle).a, 0.5f);
    EXPECT_LT(arrow->GetPixel(arrow->width() - 1 - inset, arrow->height() - 1 - inset).a, 0.5f);

    EXPECT_TRUE(TestWorld::Errors().empty());
    GameObject::Find("ScreenMap(Clone)/ResumeButton")
        ->GetComponent<platform::Button>()
        ->onClick.Invoke();
    EXPECT_EQ(gui->activeScreen.get(), hud);
}
