#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "profile/CarType.h"
#include "profile/CarsConfig.h"

#include <vector>

namespace Construction {

/// A vehicle's model in the menu scene.
struct CarInGarage {
    platform::Ref<platform::GameObject> carModel;
    CarType type = CarType::None;

    static void Reflect(platform::TypeBuilder<CarInGarage>& t) {
        t.Field("carModel", &CarInGarage::carModel);
        t.Field("type", &CarInGarage::type);
    }
};

/// The menu's showroom: the models of the vehicles the player owns stand side by side on its
/// floor, the others are hidden, and the showroom camera frames the selected one.
///
/// Models come from `cars` (scene objects) and, for every owned vehicle not listed there, from
/// its configured template, built as a still model: only its meshes are kept, so nothing in
/// the menu drives, simulates or listens to input.
class Garage : public platform::Behaviour {
    GW_OBJECT(Garage, platform::Behaviour)
public:
    std::vector<CarInGarage> cars;
    platform::Ref<CarsConfig> carsConfig;          ///< may be unset: only `cars` then
    platform::Ref<platform::Transform> showCamera; ///< may be unset: nothing is framed
    float spacing = 6.0f;                          ///< metres between two models
    float turnSpeed = 0.4f;                        ///< degrees per pixel of a drag
    /// The band of the picture, bottom to top in viewport heights, that the selected model
    /// is framed in (the part the page in front leaves open).
    float frameBottom = 0.1f;
    float frameTop = 0.9f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    /// Switches each model on when its vehicle is bought, off otherwise, builds the models of
    /// newly bought vehicles, lines the shown ones up and keeps a shown one selected.
    void ShowOwnedCars();
    /// Frames that vehicle's model; false (and no change) when it is not shown.
    bool Select(CarType type);
    CarType selected() const { return selected_; }
    /// The shown model of a vehicle, or null.
    platform::GameObject* ModelOf(CarType type) const;
    /// Where the camera is heading and what it looks at.
    platform::Vector3 cameraGoal() const { return cameraGoal_; }
    platform::Vector3 lookGoal() const { return lookGoal_; }
    /// Switches the showroom camera on while a page leaves the showroom in view, and off
    /// otherwise, so that it is not drawn behind opaque pages (off until asked).
    void SetCameraOn(bool on);
    /// Puts the camera at its goal at once (the next frames glide from there).
    void SnapCamera();

private:
    platform::GameObject* BuildModel(const platform::Template& source);
    void UpdateCameraGoal();

    CarType selected_ = CarType::None;
    platform::Vector3 cameraGoal_;
    platform::Vector3 lookGoal_;
    platform::Vector3 lookNow_;
    platform::Vector3 pivot_; ///< the selected model's middle, which a drag turns it about
    bool cameraPlaced_ = false;
    bool cameraOn_ = false;
    bool mouseDrag_ = false;
    platform::Vector2 lastMouse_;
};

} // namespace Construction
