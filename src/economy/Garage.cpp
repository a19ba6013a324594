#include "economy/Garage.h"

#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "profile/PlayerProfile.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Construction {

GW_REFLECT(Garage) {
    t.Field("cars", &Garage::cars);
    t.Field("carsConfig", &Garage::carsConfig);
    t.Field("showCamera", &Garage::showCamera);
    t.Field("spacing", &Garage::spacing);
    t.Field("turnSpeed", &Garage::turnSpeed);
    t.Field("frameBottom", &Garage::frameBottom);
    t.Field("frameTop", &Garage::frameTop);
}

namespace {

/// Keeps what draws the model and drops everything that would make it act: behaviours,
/// bodies, colliders, wheels, cameras, lights, sounds.
void KeepMeshesOnly(platform::GameObject& object) {
    std::vector<platform::Component*> drop;
    for (const auto& component : object.components()) {
        platform::Component* c = component.get();
        if (!c || dynamic_cast<platform::Transform*>(c) || dynamic_cast<platform::MeshFilter*>(c) ||
            dynamic_cast<platform::MeshRenderer*>(c))
            continue;
        drop.push_back(c);
    }
    for (platform::Component* c : drop)
        platform::DestroyImmediate(c);
    object.tag = "Untagged";
    for (int i = 0; i < object.transform()->childCount(); ++i)
        KeepMeshesOnly(*object.transform()->GetChild(i)->gameObject());
}

} // namespace

void Garage::Start() {
    ShowOwnedCars();
    SnapCamera();
    SetCameraOn(cameraOn_);
}

void Garage::SetCameraOn(bool on) {
    cameraOn_ = on;
    if (platform::Transform* eye = showCamera.get())
        if (auto* camera = eye->GetComponent<platform::Camera>()) camera->SetEnabled(on);
}

platform::GameObject* Garage::BuildModel(const platform::Template& source) {
    // Built under a switched-off holder, so that no behaviour of the template wakes up before
    // it is taken off.
    platform::GameObject* holder = platform::GameObject::Create("ModelHolder", transform());
    holder->SetActive(false);
    platform::GameObject* copy = platform::Instantiate(source, holder->transform());
    if (copy) {
        KeepMeshesOnly(*copy);
        copy->transform()->SetParent(transform(), false);
        copy->SetActive(false);
    }
    platform::DestroyImmediate(holder);
    return copy;
}

void Garage::ShowOwnedCars() {
    PlayerProfile* profile = PlayerProfile::Instance();
    auto owned = [profile](CarType type) { return profile->IsCarPurchased(CarTypeName(type)); };

    if (CarsConfig* config = carsConfig.get())
        for (const CarConfig& car : config->cars) {
            if (!owned(car.carType) || !car.carTemplate.get()) continue;
            bool listed = std::any_of(cars.begin(), cars.end(), [&](const CarInGarage& entry) {
                return entry.type == car.carType;
            });
            if (listed) continue;
            if (platform::GameObject* model = BuildModel(*car.carTemplate.get()))
                cars.push_back(
                    CarInGarage{platform::Ref<platform::GameObject>(model), car.carType});
        }

    // The shown models stand in a row, each a spacing apart from the next, in the order of the
    // garage's cards (the configuration's, whatever order they were bought in) from left to
    // right as the camera sees them, which is towards -x.
    std::vector<size_t> order(cars.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (CarsConfig* config = carsConfig.get()) {
        auto rank = [config](CarType type) {
            for (size_t i = 0; i < config->cars.size(); ++i)
                if (config->cars[i].carType == type) return i;
            return config->cars.size();
        };
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return rank(cars[a].type) < rank(cars[b].type);
        });
    }
    float nextLeft = 0;
    for (size_t index : order) {
        const CarInGarage& car = cars[index];
        platform::GameObject* model = car.carModel.get();
        if (!model) continue;
        bool show = owned(car.type);
        model->SetActive(show);
        // Without a configuration only models placed in the scene are listed: they stay put.
        if (!show || !carsConfig.get()) continue;
        platform::Transform* place = model->transform();
        place->SetLocalPosition(platform::Vector3(0, 0, 0));
        std::optional<platform::Bounds> box = platform::WorldMeshBounds(*model);
        float halfWidth = box ? box->extents.x : 1.0f;
        float offset = box ? box->center.x - place->position().x : 0.0f;
        place->SetLocalPosition(platform::Vector3(-(nextLeft + halfWidth) - offset, 0, 0));
        nextLeft += halfWidth * 2 + spacing;
    }

    if (!ModelOf(selected_)) {
        selected_ = CarType::None;
        for (const CarInGarage& car : cars)
            if (ModelOf(car.type)) {
                selected_ = car.type;
                break;
            }
    }
    UpdateCameraGoal();
}

platform::GameObject* Garage::ModelOf(CarType type) const {
    if (type == CarType::None) return nullptr;
    for (const CarInGarage& car : cars) {
        platform::GameObject* model = car.carModel.get();
        if (car.type == type && model && model->activeSelf()) return model;
    }
    return nullptr;
}

bool Garage::Select(CarType type) {
    if (!ModelOf(type)) return false;
    selected_ = type;
    UpdateCameraGoal();
    return true;
}

void Garage::UpdateCameraGoal() {
    platform::GameObject* model = ModelOf(selected_);
    std::optional<platform::Bounds> box = model ? platform::WorldMeshBounds(*model) : std::nullopt;
    platform::Vector3 center = box ? box->center : transform()->position();
    pivot_ = center;
    float radius = box ? std::max(box->extents.magnitude(), 1.0f) : 4.0f;
    platform::Transform* eye = showCamera.get();
    platform::Camera* camera = eye ? eye->GetComponent<platform::Camera>() : nullptr;
    const float fov = camera ? camera->fieldOfView : 40.0f;
    const float tanHalf = std::tan(fov * 0.5f * 3.14159265f / 180);
    // A three-quarter view from the front left and a little above, aimed below the model's
    // middle so that the model stands in the band between the page's title and its cards.
    const platform::Vector3 direction = platform::Vector3(-0.55f, 0.4f, 1.0f).normalized();
    const float bandMiddle = (frameBottom + frameTop) * 0.5f;
    float distance = radius / tanHalf;
    auto place = [&](float d) {
        lookGoal_ = center - platform::Vector3(0, d * (bandMiddle - 0.5f) * 2 * tanHalf, 0);
        cameraGoal_ = lookGoal_ + direction * d;
    };
    place(distance);
    if (!camera || !box) return;
    // Moved back until every corner of the model's box is inside the band; the camera is put
    // back where it was, the glide takes it there.
    const platform::Vector3 oldPosition = eye->position();
    const platform::Quaternion oldRotation = eye->rotation();
    const float halfBand = (frameTop - frameBottom) * 0.5f;
    for (int step = 0; step < 60; ++step) {
        eye->SetPosition(cameraGoal_);
        eye->LookAt(lookGoal_);
        float worst = 0;
        for (int corner = 0; corner < 8; ++corner) {
            platform::Vector3 point(corner & 1 ? box->max().x : box->min().x,
                                    corner & 2 ? box->max().y : box->min().y,
                                    corner & 4 ? box->max().z : box->min().z);
            platform::Vector3 view = camera->WorldToViewportPoint(point);
            if (view.z <= 0) {
                worst = 2;
                break;
            }
            worst = std::max(
                {worst, std::abs(view.x - 0.5f) / 0.46f, std::abs(view.y - bandMiddle) / halfBand});
        }
        if (worst <= 1) break;
        distance *= 1.06f;
        place(distance);
    }
    eye->SetPositionAndRotation(oldPosition, oldRotation);
}

void Garage::SnapCamera() {
    platform::Transform* eye = showCamera.get();
    if (!eye) return;
    lookNow_ = lookGoal_;
    eye->SetPosition(cameraGoal_);
    eye->LookAt(lookNow_);
    cameraPlaced_ = true;
}

void Garage::Update() {
    // A drag that the UI did not take turns the selected model about its upright axis: the
    // held mouse (its first frame only takes the position) or one finger.
    using platform::Input;
    float dragX = 0;
    platform::Vector2 mouse = Input::mousePosition();
    bool wasDragging = mouseDrag_;
    mouseDrag_ = Input::GetMouseButton(0) && !Input::IsPointerOverUi(0);
    if (mouseDrag_ && wasDragging) dragX += mouse.x - lastMouse_.x;
    lastMouse_ = mouse;
    for (int i = 0; i < Input::touchCount(); ++i) {
        platform::Touch touch = Input::GetTouch(i);
        if (!Input::IsPointerOverUi(touch.fingerId)) {
            dragX += touch.deltaPosition.x;
            break;
        }
    }
    platform::GameObject* model = ModelOf(selected_);
    if (!model || dragX == 0) return;
    // About the middle of its box, found when it was chosen: turning keeps that middle put.
    model->transform()->RotateAround(pivot_, platform::Vector3::up(), -dragX * turnSpeed);
}

void Garage::LateUpdate() {
    platform::Transform* eye = showCamera.get();
    if (!eye) return;
    if (!cameraPlaced_) SnapCamera();
    // Glides to the goal, about nine tenths of the way in half a second.
    float t = 1 - std::exp(-platform::Time::unscaledDeltaTime() * 5);
    lookNow_ = lookNow_ + (lookGoal_ - lookNow_) * t;
    eye->SetPosition(eye->position() + (cameraGoal_ - eye->position()) * t);
    eye->LookAt(lookNow_);
}

} // namespace Construction
