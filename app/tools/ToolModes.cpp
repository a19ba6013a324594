/*
 * Runs the content tools that produce pictures and turns their outcome into exit codes. The map
 * snapshot lets the loaded scene run a few frames, finds or equips the map camera, requests a shot
 * and runs one more frame to get it. The vehicle pictures go through the configuration: a model is
 * rendered in a temporary studio, keyed and averaged down, while a vehicle without one gets a
 * drawn placeholder, and both are saved the same way. The menu pictures use neither world nor
 * renderer, so they can be made before a session starts.
 */
#include "ToolModes.h"

#include "MenuPictures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTexture.h"
#include "profile/CarsConfig.h"
#include "screens/map/ScreenMap.h"
#include "screens/map/TakeScreenshot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace groundwork_app {

using platform::Log;

int RunMapSnapshot(platform::World& world, platform::Renderer& renderer, float frameTime) {
    if (renderer.isHeadless()) {
        Log::Error("--map-snapshot needs a window: run without --headless");
        return kToolBadInput;
    }
    // A few frames first, so that the scene's start steps (terrain, props) have run.
    for (int frame = 0; frame < 5; ++frame) {
        world.RunFrame(frameTime);
        renderer.Render(world);
    }
    // A component already in the scene wins. Otherwise one is added to the named object, provided
    // that it carries a camera.
    auto* shot = platform::FindObjectOfType<Construction::TakeScreenshot>();
    if (!shot) {
        platform::GameObject* camera =
            platform::GameObject::Find(Construction::ScreenMap::MAP_CAMERA_NAME);
        if (camera && camera->GetComponent<platform::Camera>())
            shot = camera->AddComponent<Construction::TakeScreenshot>();
    }
    if (!shot) {
        Log::Error("The game scene has no map camera: an object \"MapCamera\" with a Camera, "
                   "or a camera carrying TakeScreenshot");
        return kToolBadInput;
    }
    // The request is just a flag, so a frame has to run between setting it and reading the result.
    shot->takeHiResShot = true;
    world.RunFrame(frameTime);
    return shot->lastShotWritten() ? kToolDone : kToolFailed;
}

namespace {

// Drawn at twice the size and averaged down, for smooth edges; the background colour is
// keyed out to transparency.
constexpr int kPictureWidth = 256, kPictureHeight = 160, kOversample = 2;
// The camera clears to this colour and Downsample compares bytes exactly, so both must use this
// constant. A vehicle pixel of exactly this colour would become transparent too.
constexpr uint8_t kKey[3] = {255, 0, 255};

// Turns each block of 2 by 2 pixels into one. Background pixels are left out of the colour
// average, so their colour does not bleed into the edges, and count only towards the alpha: with
// three of four pixels covered, the alpha is 255 * 3 / 4 = 191.
platform::Bitmap Downsample(const platform::Bitmap& big) {
    platform::Bitmap small;
    small.width = big.width / kOversample;
    small.height = big.height / kOversample;
    small.pixels.assign(static_cast<size_t>(small.width) * small.height * 4, 0);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            int opaque = 0;
            for (int dy = 0; dy < kOversample; ++dy)
                for (int dx = 0; dx < kOversample; ++dx) {
                    const uint8_t* p =
                        &big.pixels[((static_cast<size_t>(y) * kOversample + dy) * big.width +
                                     x * kOversample + dx) *
                                    4];
                    if (p[0] == kKey[0] && p[1] == kKey[1] && p[2] == kKey[2]) continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c];
                    ++opaque;
                }
            uint8_t* out = &small.pixels[(static_cast<size_t>(y) * small.width + x) * 4];
            // A block of pure background stays transparent, as assigned above, and must not reach
            // the division.
            if (opaque == 0) continue;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(sum[c] / opaque);
            out[3] = static_cast<uint8_t>(255 * opaque / (kOversample * kOversample));
        }
    return small;
}

// Writes to the output only on success. The copy, the camera and the light are created under the
// studio object, so destroying that one object at the end clears them together. It has to happen
// at once, because the next vehicle is placed at the same spot without a frame in between.
bool DrawModel(platform::World& world, platform::Renderer& renderer, platform::Template& model,
               platform::Bitmap& out) {
    platform::GameObject* studio = platform::GameObject::Create("PictureStudio");
    // Far from anything the scene holds, so that only the vehicle is in view.
    studio->transform()->SetPosition(platform::Vector3(0, 5000, 0));
    platform::GameObject* copy = platform::Instantiate(model, studio->transform());
    bool drawn = false;
    if (copy) {
        std::optional<platform::Bounds> box = platform::WorldMeshBounds(*copy);
        platform::Vector3 center = box ? box->center : studio->transform()->position();
        // The lower limit keeps the camera from closing in on a tiny model. Without any mesh to
        // measure, a radius of 3 around the studio's position is assumed.
        float radius = box ? std::max(box->extents.magnitude(), 0.5f) : 3.0f;

        platform::GameObject* cameraObject =
            platform::GameObject::Create("PictureCamera", studio->transform());
        auto* camera = cameraObject->AddComponent<platform::Camera>();
        camera->fieldOfView = 30;
        camera->clearFlags = platform::CameraClearFlags::SolidColor;
        camera->backgroundColor =
            platform::Color(kKey[0] / 255.0f, kKey[1] / 255.0f, kKey[2] / 255.0f, 1);
        camera->depth = -100;
        // Three-quarter view from the front left and a little above, moved back until every
        // corner of the vehicle's box is inside the picture.
        platform::Vector3 direction = platform::Vector3(-0.9f, 0.55f, 1.0f).normalized();
        // Starts at half the distance at which a sphere of this radius would fit the field of
        // view, since most vehicles fill less than their sphere; the loop then backs away as
        // needed. Radius 3 gives 3 / sin(15°) * 0.5, about 5.8.
        float distance = radius / std::sin(camera->fieldOfView * 0.5f * 3.14159265f / 180) * 0.5f;
        // Sized like the picture, so that the projection has the picture's aspect.
        platform::RenderTexture sizing(kPictureWidth, kPictureHeight);
        camera->targetTexture = &sizing;
        // Each step moves 6 percent further back, so 12 steps about double the distance; the limit
        // of 40 ends the search in any case. Without a box nothing is measured and the first
        // position is kept.
        for (int step = 0; step < 40; ++step) {
            cameraObject->transform()->SetPosition(center + direction * distance);
            cameraObject->transform()->LookAt(center);
            float worst = 0;
            if (box)
                for (int corner = 0; corner < 8; ++corner) {
                    // The three bits of the counter choose the minimum or maximum on each axis:
                    // corner 5 takes the maximum x, the minimum y and the maximum z.
                    platform::Vector3 point(corner & 1 ? box->max().x : box->min().x,
                                            corner & 2 ? box->max().y : box->min().y,
                                            corner & 4 ? box->max().z : box->min().z);
                    platform::Vector3 view = camera->WorldToViewportPoint(point);
                    // Viewport coordinates run from 0 to 1 with the middle at 0.5. A value up to 1
                    // here means that the corner lies between 0.04 and 0.96 across and between
                    // 0.06 and 0.94 upwards, which leaves a margin.
                    worst = std::max(
                        {worst, std::abs(view.x - 0.5f) / 0.46f, std::abs(view.y - 0.5f) / 0.44f});
                }
            if (worst <= 1) break;
            distance *= 1.06f;
        }
        // The planes enclose the vehicle with room to spare. Close up the subtraction can turn
        // negative, as with distance 5.8 and radius 3, and the near plane must stay positive.
        camera->nearClipPlane = std::max(0.05f, distance - radius * 2);
        camera->farClipPlane = distance + radius * 2;
        auto* light = platform::GameObject::Create("PictureLight", studio->transform())
                          ->AddComponent<platform::Light>();
        light->shadows = false;
        light->transform()->SetEulerAngles(platform::Vector3(45, -30, 0));

        platform::RenderTexture target(kPictureWidth * kOversample, kPictureHeight * kOversample);
        camera->targetTexture = &target;
        renderer.Render(world);
        platform::Bitmap big;
        drawn = renderer.ReadRenderTexture(target, big);
        // The texture is a local of this block while the camera lives until the studio is
        // destroyed, so the reference is dropped first.
        camera->targetTexture.Reset();
        if (drawn) out = Downsample(big);
    }
    platform::DestroyImmediate(studio);
    return drawn;
}

} // namespace

// A failed vehicle does not stop the others. The result keeps the code of the latest failure, and
// a later success does not reset it.
int RunCarPictures(platform::World& world, platform::Renderer& renderer) {
    std::string error;
    auto* cars = platform::Resources::Load<Construction::CarsConfig>("config/cars.json", &error);
    if (!cars) {
        Log::Error("Cannot read the vehicles: " + error);
        return kToolBadInput;
    }
    const std::string root = platform::Resources::contentRoot();
    int result = kToolDone;
    for (const Construction::CarConfig& car : cars->cars) {
        const std::string name = Construction::CarTypeName(car.carType);
        const std::string path = "textures/cars/" + name + ".png";
        platform::Bitmap picture;
        if (platform::Template* model = car.carTemplate.get()) {
            // Checked per vehicle, so that a headless run still writes the placeholders.
            if (renderer.isHeadless()) {
                Log::Error("The picture of " + name + " needs a window: run without --headless");
                result = kToolBadInput;
                continue;
            }
            if (!DrawModel(world, renderer, *model, picture)) {
                Log::Error("Could not draw the picture of " + name);
                result = kToolFailed;
                continue;
            }
        } else {
            picture = DrawCarPlaceholder(car.carType, kPictureWidth, kPictureHeight);
        }
        // There is no check for an existing file, unlike with the menu pictures: each run saves
        // the picture anew.
        if (!platform::ImageFile::SavePng(root + "/" + path, picture, &error, true)) {
            Log::Error("Cannot write " + path + ": " + error);
            result = kToolFailed;
            continue;
        }
        Log::Info(std::string(car.carTemplate ? "Drew " : "Drew a placeholder for ") + path);
    }
    return result;
}

int RunMenuPictures() {
    int written = WriteMissingMenuPictures(platform::Resources::contentRoot());
    // Zero is a success, meaning that nothing was missing; a negative count stands for an error
    // already logged.
    if (written < 0) return kToolFailed;
    Log::Info("Menu pictures: " + std::to_string(written) + " written");
    return kToolDone;
}

} // namespace groundwork_app
