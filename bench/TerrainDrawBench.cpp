// Drawing the map-sized terrain through OpenGL (needs a display; run under xvfb-run): a frame
// seen from the ground with the sun's shadow pass, and a frame in which a crater is dug next
// to chunk borders, so that the changed chunks and their neighbours are uploaded again.
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Window.h"
#include "platform/mesh/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace platform;

namespace {

constexpr int kSamples = 1025;

/// A hidden window, its renderer, and a world holding the 1024 m terrain of rolling hills,
/// the sun and a camera 1.8 m above the ground drawing into a 1280x720 picture.
struct TerrainScene {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::shared_ptr<TerrainData> data;
    RenderTexture target{1280, 720};
    std::string error;

    bool Open() {
        WindowOptions options;
        options.width = 320;
        options.height = 180;
        options.hidden = true;
        window = Window::Open(options, &error);
        if (!window) return false;
        renderer = GlRenderer::Create(*window, &error);
        if (!renderer) return false;
        Renderer::SetCurrent(renderer.get());
        data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(kSamples);
        data->SetSize({1024, 120, 1024});
        data->SetAlphamapResolution(512, 4);
        std::vector<float> heights(static_cast<size_t>(kSamples) * kSamples);
        for (int z = 0; z < kSamples; ++z)
            for (int x = 0; x < kSamples; ++x)
                heights[static_cast<size_t>(z) * kSamples + x] =
                    0.4f + 0.15f * std::sin(x * 0.011f) * std::cos(z * 0.008f) +
                    0.05f * std::sin(x * 0.05f + z * 0.03f);
        data->SetHeights(0, 0, kSamples, kSamples, heights.data());
        GameObject::Create("Ground")->AddComponent<Terrain>()->SetTerrainData(data);
        GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});
        auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->targetTexture = &target;
        Vector3 eye(500, 0, 400);
        eye.y = data->GetInterpolatedHeight(eye.x / 1024, eye.z / 1024) + 1.8f;
        camera->transform()->SetPosition(eye);
        camera->transform()->SetEulerAngles({10, 20, 0});
        world->RunFrame(1.0f / 60);
        return true;
    }

    /// Draws one frame and waits for the picture.
    void Frame(Texture2D& picture) {
        renderer->Render(*world);
        target.ReadPixels(picture);
    }
};

/// The one scene of these benchmarks, opened on first use and kept to the end of the process
/// (windows opened one after another may not all get the display's driver); null without a
/// display.
TerrainScene* SharedScene(std::string& error) {
    static TerrainScene* scene = nullptr;
    static std::string failure;
    if (!scene && failure.empty()) {
        auto opened = std::make_unique<TerrainScene>();
        if (opened->Open())
            scene = opened.release();
        else
            failure = opened->error.empty() ? "no window" : opened->error;
    }
    error = failure;
    return scene;
}

/// The shared scene with its first frame drawn; without a display the benchmark is skipped.
TerrainScene* SceneOrSkip(benchmark::State& state) {
    Log::SetConsole(false);
    std::string error;
    TerrainScene* scene = SharedScene(error);
    if (!scene) state.SkipWithError(("no display: " + error).c_str());
    return scene;
}

} // namespace

static void BM_TerrainFrame(benchmark::State& state) {
    TerrainScene* opened = SceneOrSkip(state);
    if (!opened) return;
    TerrainScene& scene = *opened;
    Texture2D picture;
    scene.Frame(picture);
    for (auto _ : state)
        scene.Frame(picture);
    state.counters["triangles"] = scene.renderer->stats().triangles;
    state.counters["drawCalls"] = scene.renderer->stats().drawCalls;
}
BENCHMARK(BM_TerrainFrame)->Unit(benchmark::kMillisecond);

static void BM_TerrainFrame_Digging(benchmark::State& state) {
    TerrainScene* opened = SceneOrSkip(state);
    if (!opened) return;
    TerrainScene& scene = *opened;
    Texture2D picture;
    scene.Frame(picture);
    // A 6 x 6 sample crater over the corner of four chunks, a little deeper every frame.
    float depth = 0.4f;
    HeightRect crater(6, std::vector<float>(6));
    for (auto _ : state) {
        depth = depth > 0.1f ? depth - 0.001f : 0.4f;
        for (auto& row : crater)
            std::fill(row.begin(), row.end(), depth);
        scene.data->SetHeights(509, 413, crater);
        scene.Frame(picture);
    }
}
BENCHMARK(BM_TerrainFrame_Digging)->Unit(benchmark::kMillisecond);
