#include "screens/map/ScreenMap.h"

#include "gui/GUIController.h"
#include "missions/MissionController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/CarController.h"

namespace Construction {

GW_REFLECT(ScreenMap) {
    t.Field("mapCamera", &ScreenMap::mapCamera);
    t.Field("userMarker", &ScreenMap::userMarker);
    t.Field("targetMarker", &ScreenMap::targetMarker);
    t.Field("mapImage", &ScreenMap::mapImage);
    t.Method("OnResumeClick", &ScreenMap::OnResumeClick);
}

namespace {

/// The on-screen size of a UI rectangle: as laid out, or its own size before the first
/// layout (a screen is laid out only once it has been shown).
platform::Vector2 LayoutSize(const platform::RectTransform& rect) {
    platform::Rect laidOut = rect.rect();
    if (laidOut.width > 0 && laidOut.height > 0) return {laidOut.width, laidOut.height};
    return rect.sizeDelta;
}

enum class Side { Width, Height };

/// A side of the map picture in pixels: of the texture the image shows, else of the texture it
/// names (0 without an image or a texture).
int PictureSide(const platform::RawImage* image, Side side) {
    if (!image) return 0;
    if (image->textureId())
        return side == Side::Width ? image->textureWidth() : image->textureHeight();
    if (image->texture.empty()) return 0;
    const platform::Texture2D* texture = platform::Texture2D::Load(image->texture);
    return side == Side::Width ? texture->width() : texture->height();
}

} // namespace

int ScreenMap::MapTextureWidth() const { return PictureSide(mapImage.get(), Side::Width); }

int ScreenMap::MapTextureHeight() const { return PictureSide(mapImage.get(), Side::Height); }

platform::Vector2 ScreenMap::ConvertPosToMap(const platform::Vector3& position) const {
    platform::RawImage* image = mapImage.get();
    int textureWidth = MapTextureWidth(), textureHeight = MapTextureHeight();
    auto* rect = image ? image->GetComponent<platform::RectTransform>() : nullptr;
    // Without a picture there is no scale to apply; the camera pixels are used as they are.
    if (!rect || textureWidth <= 0 || textureHeight <= 0) return {position.x, position.y};
    platform::Vector2 size = LayoutSize(*rect);
    return {position.x * size.x / static_cast<float>(textureWidth),
            position.y * size.y / static_cast<float>(textureHeight)};
}

platform::Camera* ScreenMap::FindMapCamera() {
    if (!mapCamera)
        if (platform::GameObject* object = platform::GameObject::Find(MAP_CAMERA_NAME))
            mapCamera = object->GetComponent<platform::Camera>();
    return mapCamera.get();
}

void ScreenMap::MatchCameraToPicture(platform::Camera& camera) {
    if (camera.targetTexture) return;
    int width = MapTextureWidth(), height = MapTextureHeight();
    if (width <= 0 || height <= 0) return;
    if (!pictureSizedTarget_)
        pictureSizedTarget_ = std::make_unique<platform::RenderTexture>(width, height);
    pictureSizedTarget_->width = width;
    pictureSizedTarget_->height = height;
    camera.targetTexture = pictureSizedTarget_.get();
}

void ScreenMap::OnShow() {
    platform::Camera* camera = FindMapCamera();
    if (!camera) {
        platform::Log::Error("Map screen: there is no map camera");
        return;
    }
    MatchCameraToPicture(*camera);

    CarController* cars = CarController::Find();
    Car* car = cars ? cars->CurrentCar() : nullptr;
    if (platform::Image* marker = userMarker.get(); marker && !car) {
        // A mission without a vehicle: there is nothing to mark.
        marker->gameObject()->SetActive(false);
    } else if (marker) {
        marker->gameObject()->SetActive(true);
        platform::Transform* vehicle = car->transform();
        platform::Vector3 pixel = camera->WorldToScreenPoint(vehicle->position());
        if (auto* rect = marker->GetComponent<platform::RectTransform>())
            rect->anchoredPosition = ConvertPosToMap(pixel);
        // The marker's picture points along +x, the map's east: a vehicle heading along world
        // +x (yaw 90) needs no turn, one heading along +z (north, up the map) a quarter turn.
        float yaw = vehicle->eulerAngles().y;
        marker->transform()->SetLocalRotation(platform::Quaternion::Euler(0, 0, 90 - yaw));
    }

    platform::Image* marker = targetMarker.get();
    if (!marker) return;
    MissionController* missions = MissionController::Find();
    platform::Transform* target = missions ? missions->CurrentTarget() : nullptr;
    if (!target) {
        marker->gameObject()->SetActive(false);
        return;
    }
    platform::Vector3 pixel = camera->WorldToScreenPoint(target->position());
    marker->gameObject()->SetActive(true);
    if (auto* rect = marker->GetComponent<platform::RectTransform>())
        rect->anchoredPosition = ConvertPosToMap(pixel);
}

void ScreenMap::Open(GUIController& gui) {
    Screen* previous = gui.activeScreen.get();
    previousScreenShown_ = false;
    if (previous && previous != this)
        for (const auto& canvas : previous->canvases)
            if (platform::GameObject* object = canvas.get(); object && object->activeInHierarchy())
                previousScreenShown_ = true;
    gui.showScreen(this);
}

void ScreenMap::OnResumeClick() {
    GUIController* gui = controller.get();
    if (!gui) gui = platform::FindObjectOfType<GUIController>();
    if (!gui) return;
    if (previousScreenShown_) {
        gui->RestoreScreen();
        return;
    }
    // Nothing was on show: the map simply closes and the game goes on.
    gui->HideAllScreens();
    previousScreenShown_ = true;
}

} // namespace Construction
