// Drawing through OpenGL: these tests need a display (the render label runs them under
// Xvfb) and skip themselves without one.
#include "HiddenWindowTest.h"
#include "platform/core/Instantiate.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Window.h"
#include "platform/input/BackAction.h"
#include "platform/input/Input.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/PrimitiveMesh.h"
#include "platform/mesh/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsOptions.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/UiContext.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

class GlRendererTest : public render_tests::HiddenWindowTest {
protected:
    Camera* MakeCamera(RenderTexture& target) {
        auto* camera = test.Make<Camera>("Camera");
        camera->targetTexture = &target;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0.5f, 1);
        return camera;
    }

    MeshRenderer* MakeCube(const Vector3& position, const Color& color, float size = 1) {
        auto* object = GameObject::Create("Cube");
        object->transform()->SetPosition(position);
        object->transform()->SetLocalScale(Vector3(size, size, size));
        object->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Get("cube"));
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->material.color = color;
        renderer->material.lit = false;
        return renderer;
    }

    Color PixelAt(const RenderTexture& target, const Vector3& screen) {
        Texture2D picture;
        EXPECT_TRUE(target.ReadPixels(picture));
        return picture.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
};

bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f &&
           std::abs(a.b - b.b) < 0.02f;
}

} // namespace

// Lines and particles go through one vertex buffer, one upload after the other in a frame:
// each must draw its own vertices, frame after frame.
TEST_F(GlRendererTest, LinesAndParticlesOfOneFrameBothShow) {
    RenderTexture target(128, 96);
    Camera* camera = MakeCamera(target);
    camera->transform()->SetPosition({0, 0, -10});
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    Vector3 lineMiddle(-2, 1, 0);
    line->SetPositionCount(2);
    line->SetPosition(0, lineMiddle - Vector3(1.5f, 0, 0));
    line->SetPosition(1, lineMiddle + Vector3(1.5f, 0, 0));
    line->SetWidth(0.6f);
    line->SetColor(Color::red());
    auto* emitter = GameObject::Create("Dust");
    Vector3 particleAt(2, -1, 0);
    emitter->transform()->SetPosition(particleAt);
    auto* particles = emitter->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->emissionRate = 0;
    particles->startSpeed = 0;
    particles->startLifetime = 100;
    particles->startSize = particles->endSize = 2;
    particles->startColor = particles->endColor = Color::green();
    particles->Emit(1);
    test.Step();
    ASSERT_EQ(particles->particleCount(), 1);
    for (int frame = 0; frame < 2; ++frame) {
        renderer->Render(test.world());
        EXPECT_TRUE(Near(PixelAt(target, camera->WorldToScreenPoint(lineMiddle)), Color::red()))
            << "frame " << frame;
        EXPECT_TRUE(Near(PixelAt(target, camera->WorldToScreenPoint(particleAt)), Color::green()))
            << "frame " << frame;
    }
}

TEST_F(GlRendererTest, ObjectsAppearWhereWorldToScreenPointPutsThem) {
    RenderTexture target(128, 96);
    Camera* camera = MakeCamera(target);
    camera->transform()->SetPosition({0, 0, -10});
    // Off-centre, so that a mirrored axis would put it on the wrong side.
    Vector3 right(3, 1.5f, 0), left(-3, -1, 0);
    MakeCube(right, Color::green(), 0.8f);
    MakeCube(left, Color::red(), 0.8f);
    test.Step();
    renderer->Render(test.world());

    EXPECT_TRUE(Near(PixelAt(target, camera->WorldToScreenPoint(right)), Color::green()));
    EXPECT_TRUE(Near(PixelAt(target, camera->WorldToScreenPoint(left)), Color::red()));
    EXPECT_TRUE(Near(PixelAt(target, {2, 2, 0}), camera->backgroundColor)) << "corner is clear";

    camera->orthographic = true;
    camera->orthographicSize = 4;
    renderer->Render(test.world());
    EXPECT_TRUE(Near(PixelAt(target, camera->WorldToScreenPoint(right)), Color::green()));
    EXPECT_TRUE(Near(PixelAt(target, camera->WorldToScreenPoint(left)), Color::red()));
}

TEST_F(GlRendererTest, RenderersWithTheSameMeshAndMaterialShareOneDrawCall) {
    RenderTexture target(64, 64);
    Camera* camera = MakeCamera(target);
    camera->transform()->SetPosition({0, 5, -30});
    for (int i = 0; i < 40; ++i)
        MakeCube({static_cast<float>(i % 8) * 2 - 8, 0, static_cast<float>(i / 8) * 2},
                 i % 2 ? Color::green() : Color::red());
    test.Step();
    renderer->Render(test.world());
    EXPECT_EQ(renderer->stats().batches, 2) << "two materials, one mesh";
    EXPECT_EQ(renderer->stats().renderers, 40);
    EXPECT_LE(renderer->stats().drawCalls, 3) << "one per batch, plus at most the UI";
}

// The renderer remembers where each renderer's material was in last frame's list: materials
// that change, swap or move up the list must still be drawn as they are now.
TEST_F(GlRendererTest, MaterialsThatChangeBetweenFramesDrawAsTheyAreNow) {
    RenderTexture target(64, 64);
    Camera* camera = MakeCamera(target);
    camera->transform()->SetPosition({0, 0, -10});
    MeshRenderer* left = MakeCube({-2, 0, 0}, Color::red());
    MeshRenderer* right = MakeCube({2, 0, 0}, Color::green());
    auto colours = [&](const Color& a, const Color& b) {
        test.Step();
        renderer->Render(test.world());
        return Near(PixelAt(target, camera->WorldToScreenPoint({-2, 0, -0.5f})), a) &&
               Near(PixelAt(target, camera->WorldToScreenPoint({2, 0, -0.5f})), b);
    };
    EXPECT_TRUE(colours(Color::red(), Color::green()));
    left->material.color = Color::green();
    right->material.color = Color::red();
    EXPECT_TRUE(colours(Color::green(), Color::red())) << "swapped";
    left->material.color = Color::blue();
    EXPECT_TRUE(colours(Color::blue(), Color::red())) << "a new one";
    right->material.color = Color::blue();
    EXPECT_TRUE(colours(Color::blue(), Color::blue())) << "both the same";
    EXPECT_EQ(renderer->stats().batches, 1);
}

// Spheres small on the screen are drawn with fewer triangles, and look as the full ones do;
// near ones keep every triangle.
TEST_F(GlRendererTest, FarSpheresAreDrawnCoarserAndLookTheSame) {
    RenderTexture target(160, 120);
    Camera* camera = MakeCamera(target);
    auto* sun = test.Make<Light>("Sun");
    sun->transform()->SetEulerAngles({40, 30, 0});
    sun->shadows = false;
    // The same shape as a mesh of its own, which is always drawn as it is.
    Mesh* sphere = PrimitiveMesh::Get("sphere");
    Mesh* copy = Mesh::Create("Sphere copy");
    copy->SetVertices(sphere->vertices());
    copy->SetNormals(sphere->normals());
    copy->SetUV(sphere->uv());
    copy->SetTriangles(sphere->triangles());
    MeshRenderer* ball = MakeCube({0, 0, 0}, Color(0.3f, 0.7f, 0.2f, 1), 4);
    ball->material.lit = true;
    auto* filter = ball->GetComponent<MeshFilter>();
    auto draw = [&](Mesh* mesh, float distance, Texture2D& picture) {
        filter->SetSharedMesh(mesh);
        camera->transform()->SetPosition({0, 0, -distance});
        test.Step();
        renderer->Render(test.world());
        EXPECT_TRUE(target.ReadPixels(picture));
        return renderer->stats().triangles;
    };
    // Radius 2 m: 15 pixels at about 14 m with this camera's 60 degrees over 120 rows.
    for (float distance : {15.0f, 40.0f}) {
        Texture2D coarse, full;
        int coarseTriangles = draw(sphere, distance, coarse);
        int fullTriangles = draw(copy, distance, full);
        EXPECT_EQ(fullTriangles, static_cast<int>(sphere->triangles().size() / 3));
        EXPECT_LT(coarseTriangles, fullTriangles / 2) << distance << " m";
        int differing = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) {
                Color a = coarse.GetPixel(x, y), b = full.GetPixel(x, y);
                differing +=
                    std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.06f;
            }
        // Only pixels on the outline, which moves by a fraction of a pixel, may turn: at most
        // half of them.
        const float radius = 2 * 60 / (2 * std::tan(30 * 3.14159265f / 180)) / distance;
        EXPECT_LE(differing, 3.14159265f * radius) << distance << " m";
    }
    Texture2D near;
    EXPECT_EQ(draw(sphere, 5, near), static_cast<int>(sphere->triangles().size() / 3))
        << "a near sphere keeps every triangle";
    filter->SetSharedMesh(nullptr);
    Mesh::Release(copy);
}

// A software rasteriser pays for every vertex it is given, so meshes out of the view are
// left out; what decides is where the geometry is, not where its object stands.
TEST_F(GlRendererTest, OnlyMeshesInTheViewAreDrawn) {
    RenderTexture target(64, 64);
    Camera* camera = MakeCamera(target);
    camera->transform()->SetPosition({0, 0, -10});
    MakeCube({0, 0, 0}, Color::green());
    for (int i = 0; i < 20; ++i)
        MakeCube({static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 2, -40},
                 Color::red());          // behind the camera
    MakeCube({500, 0, 0}, Color::red()); // far to the side
    // A mesh made in code, bounds never worked out, whose object stands far outside the
    // view while its triangle lies in the middle of it.
    Mesh* shifted = Mesh::Create("Shifted");
    shifted->SetVertices({{199, -1, -2}, {200, 1, -2}, {201, -1, -2}});
    shifted->SetTriangles({0, 1, 2});
    auto* object = GameObject::Create("ShiftedObject");
    object->transform()->SetPosition({-200, 0, 0});
    object->AddComponent<MeshFilter>()->SetSharedMesh(shifted);
    auto* shiftedRenderer = object->AddComponent<MeshRenderer>();
    shiftedRenderer->material.color = Color::blue();
    shiftedRenderer->material.lit = false;
    test.Step();
    renderer->Render(test.world());

    EXPECT_EQ(renderer->stats().batches, 2) << "the cube in front and the shifted mesh";
    EXPECT_EQ(renderer->stats().triangles, 12 + 1);
    EXPECT_TRUE(Near(PixelAt(target, camera->WorldToScreenPoint({0, -0.5f, -2})), Color::blue()));
    EXPECT_TRUE(
        Near(PixelAt(target, camera->WorldToScreenPoint({0.4f, 0.4f, -0.5f})), Color::green()));

    // Moving the camera round brings the cubes behind it into the view.
    camera->transform()->SetPosition({0, 0, -60});
    renderer->Render(test.world());
    EXPECT_GE(renderer->stats().triangles, 12 * 21);
    Mesh::Release(shifted);
}

TEST_F(GlRendererTest, AMeshMadeWhereAReleasedOneWasIsDrawnAsItIs) {
    RenderTexture target(64, 64);
    Camera* camera = MakeCamera(target);
    camera->transform()->SetPosition({0, 0, -10});
    auto* object = GameObject::Create("Shape");
    auto* filter = object->AddComponent<MeshFilter>();
    auto* shape = object->AddComponent<MeshRenderer>();
    shape->material.color = Color::green();
    shape->material.lit = false;
    Mesh* first = Mesh::Create("First");
    first->SetVertices({{-3, -1, 0}, {-2, 1, 0}, {-1, -1, 0}}); // left of the middle
    first->SetTriangles({0, 1, 2});
    filter->SetSharedMesh(first);
    test.Step();
    renderer->Render(test.world());

    // A new mesh, as many changes old, at the released one's address.
    Mesh* released = first;
    Mesh::Release(first);
    std::vector<Mesh*> elsewhere;
    Mesh* second = nullptr;
    for (int i = 0; i < 64 && !second; ++i) {
        Mesh* made = Mesh::Create("Second");
        if (made == released)
            second = made;
        else
            elsewhere.push_back(made);
    }
    for (Mesh* mesh : elsewhere)
        Mesh::Release(mesh);
    if (!second) GTEST_SKIP() << "no mesh was made at the released one's address";
    second->SetVertices({{1, -1, 0}, {2, 1, 0}, {3, -1, 0}}); // right of the middle
    second->SetTriangles({0, 1, 2});
    filter->SetSharedMesh(second);
    renderer->Render(test.world());
    EXPECT_TRUE(Near(PixelAt(target, camera->WorldToScreenPoint({2, -0.5f, 0})), Color::green()));
    EXPECT_FALSE(Near(PixelAt(target, camera->WorldToScreenPoint({-2, -0.5f, 0})), Color::green()))
        << "the released mesh's triangle";
    Mesh::Release(second);
}

// Normals follow stretched objects: a lit face towards the sun stays bright whichever way
// its object is scaled.
TEST_F(GlRendererTest, LitFacesTowardsTheSunStayLitWhenScaledOrMirrored) {
    RenderTexture target(64, 64);
    Camera* camera = MakeCamera(target);
    camera->transform()->SetPosition({0, 0, -10});
    auto* sun = test.Make<Light>("Sun");
    sun->transform()->SetEulerAngles({0, 0, 0}); // shining along +z, onto the faces we see
    sun->shadows = false;
    Color lit;
    for (Vector3 scale : {Vector3(1, 1, 1), Vector3(3, 0.5f, 1), Vector3(1, -2, -1)}) {
        MeshRenderer* cube = MakeCube({0, 0, 0}, Color::white());
        cube->material.lit = true;
        cube->transform()->SetLocalScale(scale);
        test.Step();
        renderer->Render(test.world());
        Color seen = PixelAt(target, camera->WorldToScreenPoint({0, 0, -0.5f}));
        if (scale == Vector3(1, 1, 1))
            lit = seen;
        else
            EXPECT_TRUE(Near(seen, lit)) << "scale " << scale.x << " " << scale.y << " " << scale.z;
        Destroy(cube->gameObject());
        test.Step();
    }
    EXPECT_GT(lit.r, 0.8f) << "the face towards the sun is lit";
}

// Panes of glass blend over the opaque scene from the farthest to the nearest, whatever order
// their materials were made in; batched cubes keep each its own place and colour.
TEST_F(GlRendererTest, GlassBlendsFromFarToNearOverTheBatchedOpaqueScene) {
    RenderTexture target(160, 120);
    Camera* camera = MakeCamera(target);
    camera->transform()->SetPosition({0, 0, -10});
    camera->backgroundColor = Color::black();
    auto pane = [&](const Vector3& at, const Color& color) {
        MeshRenderer* glass = MakeCube(at, color, 2);
        glass->material.transparent = true;
        glass->transform()->SetLocalScale({2, 2, 0.1f});
        return glass;
    };
    pane({0, 0, -2}, Color(0, 1, 0, 0.5f)); // the near one first
    pane({0, 0, 0}, Color(0, 0, 1, 0.5f));
    const Color colours[] = {Color::red(), Color::white(), Color::red(), Color::white()};
    for (int i = 0; i < 4; ++i)
        MakeCube({-3.5f + i * 2.3f, -3, 0}, colours[i], 0.8f);
    test.Step();
    renderer->Render(test.world());

    Color seen = PixelAt(target, camera->WorldToScreenPoint({0, 0, -2}));
    // Far (blue) first, then near (green): green half, blue a quarter over the black.
    EXPECT_NEAR(seen.g, 0.5f, 0.03f);
    EXPECT_NEAR(seen.b, 0.25f, 0.03f);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(PixelAt(target, camera->WorldToScreenPoint({-3.5f + i * 2.3f, -3, -0.4f})),
                         colours[i]))
            << "cube " << i;
    EXPECT_EQ(renderer->stats().batches, 4) << "two panes, two batches of cubes";
}

// Lamps and beacons glow on the side away from the sun; smooth metal shows a highlight
// where the sun's reflection meets the eye, which matte paint of the same colour does not.
TEST_F(GlRendererTest, EmissiveAndMetalPartsShadeAsTheirMaterialsSay) {
    RenderTexture target(160, 120);
    Camera* camera = MakeCamera(target);
    camera->transform()->SetPosition({0, 0, -10});
    auto* sun = test.Make<Light>("Sun");
    sun->shadows = false;
    sun->transform()->SetEulerAngles({0, 180, 0}); // shining at the camera: faces seen are dark
    MeshRenderer* lamp = MakeCube({-2, 0, 0}, Color(0.2f, 0.2f, 0.2f, 1));
    lamp->material.lit = true;
    lamp->material.emission = Color(0, 0, 0.8f, 1);
    MeshRenderer* paint = MakeCube({2, 0, 0}, Color(0.2f, 0.2f, 0.2f, 1));
    paint->material.lit = true;
    test.Step();
    renderer->Render(test.world());
    Color glow = PixelAt(target, camera->WorldToScreenPoint({-2, 0, -0.5f}));
    Color dark = PixelAt(target, camera->WorldToScreenPoint({2, 0, -0.5f}));
    EXPECT_GT(glow.b, dark.b + 0.6f) << "the lamp gives off its light";
    EXPECT_NEAR(glow.r, dark.r, 0.02f) << "and is otherwise lit like the paint";

    // The sun behind the camera: its reflection off a face seen head-on meets the eye.
    sun->transform()->SetEulerAngles({0, 0, 0});
    Destroy(lamp->gameObject());
    MeshRenderer* metal = MakeCube({-2, 0, 0}, Color(0.3f, 0.3f, 0.3f, 1));
    metal->material.lit = true;
    metal->material.metallic = 1;
    metal->material.roughness = 0.3f;
    paint->material.color = Color(0.3f, 0.3f, 0.3f, 1);
    test.Step();
    renderer->Render(test.world());
    Color shiny = PixelAt(target, camera->WorldToScreenPoint({-2, 0, -0.5f}));
    Color matte = PixelAt(target, camera->WorldToScreenPoint({2, 0, -0.5f}));
    EXPECT_GT(shiny.r, 0.95f) << "the highlight of smooth metal";
    EXPECT_NEAR(matte.r, 0.3f * (0.42f + 1), 0.05f) << "matte paint: ambient and sun only";
}

// At a render scale below 1 the scene is drawn smaller and scaled up, so its hard edges come
// out blended; the UI over it is drawn at the window's own resolution, a one-pixel line
// staying one pixel wide.
TEST_F(GlRendererTest, RenderScaleDrawsTheSceneSmallerAndTheUiAtFullResolution) {
    UiContext& ui = UiContext::Get();
    ui.Install(test.world());
    ui.SetScreenSize(window->drawableWidth(), window->drawableHeight());
    const int lineX = 101;
    int overlay = ui.AddOverlay([&] {
        ImGui::GetForegroundDrawList()->AddRectFilled(
            ImVec2(lineX, 0), ImVec2(lineX + 1, static_cast<float>(window->drawableHeight())),
            IM_COL32(255, 255, 255, 255));
    });
    auto* camera = test.Make<Camera>("Camera");
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();
    camera->transform()->SetPosition({0.13f, 0.07f, -6});
    MeshRenderer* cube = MakeCube({0, 0, 0}, Color::red(), 1.5f);
    cube->transform()->SetEulerAngles({0, 0, 30}); // slanted edges
    struct Seen {
        int blended = 0; ///< scene pixels that are neither the cube's red nor black
        bool crispLine = false;
    };
    auto look = [&](float scale) {
        GraphicsOptions options;
        options.renderScale = scale;
        setGraphicsOptions(options);
        test.Step();
        renderer->Render(test.world());
        Bitmap screen;
        EXPECT_TRUE(renderer->ReadScreen(screen));
        EXPECT_EQ(screen.width, window->drawableWidth()) << "the screen keeps its size";
        Seen seen;
        auto at = [&](int x, int y) { return &screen.pixels[(y * screen.width + x) * 4]; };
        for (int y = 0; y < screen.height; ++y)
            for (int x = lineX + 2; x < screen.width; ++x) {
                const uint8_t* p = at(x, y);
                bool red = p[0] > 250 && p[1] < 5 && p[2] < 5;
                bool black = p[0] < 5 && p[1] < 5 && p[2] < 5;
                if (!red && !black) ++seen.blended;
            }
        int y = screen.height / 3;
        seen.crispLine =
            at(lineX, y)[1] > 250 && at(lineX - 1, y)[1] < 5 && at(lineX + 1, y)[1] < 5;
        return seen;
    };
    look(1.0f); // the UI's first frame builds its drawing objects
    Seen full = look(1.0f), half = look(0.5f);
    setGraphicsOptions(GraphicsOptions());
    ui.RemoveOverlay(overlay);
    test.Step(); // leaves the shared UI without the line for the tests after this one
    EXPECT_EQ(full.blended, 0) << "drawn at full size, the scene has hard edges";
    EXPECT_GT(half.blended, 20) << "scaled up, the scene's edges blend";
    EXPECT_TRUE(full.crispLine);
    EXPECT_TRUE(half.crispLine) << "the UI is drawn at the window's resolution";
}

// The view distance is where the scene ends: nothing beyond it is drawn, however far the
// camera's own far plane reaches, and the fog has come in fully by then.
TEST_F(GlRendererTest, NothingBeyondTheViewDistanceIsDrawn) {
    RenderTexture target(64, 64);
    Camera* camera = MakeCamera(target);
    camera->farClipPlane = 2000;
    MakeCube({0, 0, 600}, Color::red(), 100);
    Color seen[2];
    for (float distance : {1000.0f, 500.0f}) {
        GraphicsOptions options;
        options.viewDistance = distance;
        setGraphicsOptions(options);
        test.Step();
        renderer->Render(test.world());
        seen[distance < 600] = PixelAt(target, {32, 32, 0});
    }
    setGraphicsOptions(GraphicsOptions());
    EXPECT_FALSE(Near(seen[0], camera->backgroundColor)) << "within the view distance";
    EXPECT_TRUE(Near(seen[1], camera->backgroundColor)) << "beyond it";
}

// The shadow map of a still scene is kept from frame to frame; a caster that moves is drawn
// over a copy of it at once, and the kept map is drawn again once the caster rests there.
TEST_F(GlRendererTest, AKeptShadowMapFollowsACasterThatMoves) {
    RenderTexture target(160, 120);
    Camera* camera = MakeCamera(target);
    camera->transform()->SetPosition({0, 12, -12});
    camera->transform()->LookAt({2, 0, 0});
    auto* sun = test.Make<Light>("Sun");
    sun->transform()->SetEulerAngles({90, 0, 0}); // straight down: a shadow under its caster
    sun->shadowStrength = 1;
    MeshRenderer* ground = MakeCube({0, -0.5f, 0}, Color(0.5f, 0.5f, 0.5f, 1));
    ground->transform()->SetLocalScale({30, 1, 30});
    ground->material.lit = true;
    MeshRenderer* caster = MakeCube({0, 3, 0}, Color::red(), 1.5f);
    const Vector3 first(0, 0, 0), second(4, 0, 0);
    auto brightness = [&](const Vector3& at) {
        return PixelAt(target, camera->WorldToScreenPoint(at)).r;
    };
    auto frame = [&] {
        test.Step();
        renderer->Render(test.world());
    };
    frame();
    EXPECT_EQ(renderer->stats().shadowMapsDrawn, 1);
    frame();
    EXPECT_EQ(renderer->stats().shadowMapsDrawn, 0) << "a still scene keeps its map";
    const float lit = brightness(second);
    EXPECT_LT(brightness(first), lit - 0.15f) << "the shadow under the caster";

    caster->transform()->SetPosition({4, 3, 0});
    frame();
    EXPECT_EQ(renderer->stats().shadowMapsDrawn, 1) << "the moved caster left the kept map";
    EXPECT_NEAR(brightness(first), lit, 0.03f) << "the old shadow is gone at once";
    EXPECT_LT(brightness(second), lit - 0.15f) << "the moving caster's shadow";
    for (int i = 0; i < 40; ++i)
        frame();
    EXPECT_NEAR(brightness(first), lit, 0.03f);
    EXPECT_LT(brightness(second), lit - 0.15f) << "the caster at rest, in the kept map again";
    frame();
    EXPECT_EQ(renderer->stats().shadowMapsDrawn, 0);

    for (ShadowQuality quality : {ShadowQuality::Low, ShadowQuality::Off}) {
        GraphicsOptions options;
        options.shadows = quality;
        setGraphicsOptions(options);
        frame();
        if (quality == ShadowQuality::Off)
            EXPECT_NEAR(brightness(second), lit, 0.03f) << "no shadows when they are off";
        else
            EXPECT_LT(brightness(second), lit - 0.15f) << "a large caster shades at low quality";
    }
    setGraphicsOptions(GraphicsOptions());
}

TEST_F(GlRendererTest, EachKindOfMaterialShowsItsColourTextureAndLight) {
    RenderTexture target(128, 128);
    Camera* camera = MakeCamera(target);
    camera->transform()->SetPosition({0, 0, -10});
    auto* sun = test.Make<Light>("Sun");
    sun->transform()->SetEulerAngles({0, 0, 0}); // shining along +z, onto the faces we see
    sun->shadows = false;
    Texture2D blue(2, 2, Color(0.5f, 0.5f, 1, 1));
    Texture2D white(2, 2, Color::white());
    struct Kind {
        float x;
        bool lit;
        Texture2D* texture;
        Color color;
    } kinds[] = {
        {-3, false, nullptr, Color(0.2f, 0.6f, 0.4f, 1)},
        {-1, false, &blue, Color::white()},
        {1, true, nullptr, Color::white()},
        {3, true, &white, Color::white()},
    };
    for (const Kind& kind : kinds) {
        MeshRenderer* cube = MakeCube({kind.x, 0, 0}, kind.color);
        cube->material.lit = kind.lit;
        cube->material.SetTexture(kind.texture);
    }
    test.Step();
    renderer->Render(test.world());
    auto seen = [&](float x) { return PixelAt(target, camera->WorldToScreenPoint({x, 0, -0.5f})); };
    EXPECT_TRUE(Near(seen(-3), Color(0.2f, 0.6f, 0.4f, 1))) << "unlit: the colour itself";
    EXPECT_TRUE(Near(seen(-1), Color(0.5f, 0.5f, 1, 1))) << "unlit: the texture's colour";
    EXPECT_GT(seen(1).r, 0.8f) << "lit, facing the sun";
    EXPECT_TRUE(Near(seen(1), seen(3))) << "a white texture changes nothing";
}

TEST_F(GlRendererTest, TextureReadBackNeedsADrawnTarget) {
    RenderTexture target(32, 32);
    Texture2D picture;
    EXPECT_FALSE(target.ReadPixels(picture)) << "nothing drawn yet";
    MakeCamera(target);
    test.Step();
    renderer->Render(test.world());
    ASSERT_TRUE(target.ReadPixels(picture));
    EXPECT_EQ(picture.width(), 32);
    EXPECT_TRUE(Near(picture.GetPixel(16, 16), Color(0, 0, 0.5f, 1)));
}

TEST_F(GlRendererTest, TerrainEditsReachTheScreen) {
    // A 64 m terrain seen straight from above, filling the picture.
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(65);
    data->SetSize({64, 10, 64});
    data->SetAlphamapResolution(64, 2);
    auto* object = GameObject::Create("Ground");
    object->AddComponent<Terrain>()->SetTerrainData(data);
    RenderTexture target(64, 64);
    Camera* camera = MakeCamera(target);
    camera->orthographic = true;
    camera->orthographicSize = 32;
    camera->transform()->SetPosition({32, 50, 32});
    camera->transform()->SetEulerAngles({90, 0, 0});
    // A red block standing on the ground in the far corner.
    MakeCube({48, 1, 48}, Color::red(), 2);
    test.Step();
    renderer->Render(test.world());
    Vector3 block = camera->WorldToScreenPoint({48, 2, 48});
    Vector3 west = camera->WorldToScreenPoint({10, 0, 32});
    EXPECT_TRUE(Near(PixelAt(target, block), Color::red())) << "the block stands above ground";
    Color grass = PixelAt(target, west);
    EXPECT_GT(grass.g, grass.r) << "layer 0 is grass";

    // Raise the ground over the block and paint the west half with the second layer.
    HeightRect hill(9, std::vector<float>(9, 0.5f));
    data->SetHeights(44, 44, hill);
    AlphaRect dirt(64, std::vector<std::vector<float>>(32, std::vector<float>{0, 1}));
    data->SetAlphamaps(0, 0, dirt);
    renderer->Render(test.world());
    EXPECT_FALSE(Near(PixelAt(target, block), Color::red())) << "5 m of ground now cover it";
    Color painted = PixelAt(target, west);
    EXPECT_GT(painted.r, painted.g) << "layer 1 is dirt";
    Color east = PixelAt(target, camera->WorldToScreenPoint({54, 0, 20}));
    EXPECT_GT(east.g, east.r) << "the east half is untouched";
}

// The renderer keeps the objects that hold a terrain from frame to frame: a terrain must
// still show and go as its component and object come, go, switch off and on, whether
// objects are made in that frame or not.
TEST_F(GlRendererTest, TerrainsShowAndGoWithTheirComponentsAndObjects) {
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(33);
    data->SetSize({32, 10, 32});
    RenderTexture target(32, 32);
    Camera* camera = MakeCamera(target);
    camera->orthographic = true;
    camera->orthographicSize = 16;
    camera->transform()->SetPosition({16, 50, 16});
    camera->transform()->SetEulerAngles({90, 0, 0});
    auto* first = GameObject::Create("First");
    auto* second = GameObject::Create("Second");
    auto ground = [&] {
        test.Step();
        renderer->Render(test.world());
        Color seen = PixelAt(target, camera->WorldToScreenPoint({16, 0, 16}));
        return !Near(seen, Color(0, 0, 0.5f, 1));
    };
    EXPECT_FALSE(ground()) << "no terrain yet";
    Terrain* terrain = first->AddComponent<Terrain>();
    terrain->SetTerrainData(data);
    EXPECT_TRUE(ground()) << "added to an object that was already there";
    first->SetActive(false);
    EXPECT_FALSE(ground()) << "its object switched off";
    first->SetActive(true);
    EXPECT_TRUE(ground()) << "and on again";
    terrain->SetEnabled(false);
    EXPECT_FALSE(ground()) << "the component switched off";
    terrain->SetEnabled(true);
    EXPECT_TRUE(ground());
    // Gone and another made in one frame: as many components as before.
    DestroyImmediate(terrain);
    second->AddComponent<Terrain>()->SetTerrainData(data);
    EXPECT_TRUE(ground()) << "the other object's terrain";
    DestroyImmediate(second);
    EXPECT_FALSE(ground()) << "its object gone";
}

// The sky is a gradient from the horizon to the top colour, with the sun's disc and a glow
// around it where the sun is.
TEST_F(GlRendererTest, TheSkyShowsTheSunWhereItIs) {
    RenderTexture target(96, 96);
    Camera* camera = MakeCamera(target);
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->transform()->SetEulerAngles({-30, 0, 0}); // looking 30 degrees up, along +z
    auto* sun = test.Make<Light>("Sun");
    sun->transform()->SetEulerAngles({30, 180, 0}); // shining down from there towards us
    sun->color = Color::white();
    sun->intensity = 1;
    sun->shadows = false;
    test.Step();
    renderer->Render(test.world());
    const RenderSettings& settings = RenderSettings::active();
    auto at = [&](const Vector3& direction) {
        return PixelAt(target, camera->WorldToScreenPoint(direction * 100));
    };
    auto brightness = [](const Color& c) { return c.r + c.g + c.b; };
    Vector3 toSun = -sun->transform()->forward();
    Color disc = at(toSun);
    Color glow = at(Quaternion::AngleAxis(6, Vector3::up()) * toSun);
    Color away = at(Quaternion::AngleAxis(-25, Vector3::up()) * toSun);
    EXPECT_GT(brightness(disc), 2.9f) << "the disc is white";
    EXPECT_GT(brightness(glow), brightness(away) + 0.05f) << "a glow around it";
    EXPECT_LT(brightness(glow), brightness(disc) - 0.3f) << "fainter than the disc";
    Color top = settings.skyTopColor, horizon = settings.skyHorizonColor;
    EXPECT_LT(away.b, horizon.b + 0.02f);
    EXPECT_GT(away.b, top.b - 0.02f) << "between the horizon's colour and the top's";
}

TEST_F(GlRendererTest, WindowTurnsKeysAndFocusIntoTheGamesEvents) {
    int backs = 0, overlays = 0, shots = 0;
    std::vector<bool> focus;
    int backId = BackAction().Add([&] { ++backs; });
    window->debugOverlayToggled.Add([&] { ++overlays; });
    window->screenshotRequested.Add([&] { ++shots; });
    window->focusChanged.Add([&](bool focused) { focus.push_back(focused); });
    window->PollEvents(); // whatever the display sent on opening
    Input::Reset();

    auto key = [](SDL_Keycode code, bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        event.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&event);
    };
    auto windowEvent = [&](Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->nativeWindow()));
        SDL_PushEvent(&event);
    };
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE, true); // a held key repeats: not another back action
    key(SDLK_F3);
    key(SDLK_F12);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(window->PollEvents());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    Input::BeginFrame(0);
    EXPECT_TRUE(Input::GetKeyDown("Escape") && Input::GetKeyDown("F3") && Input::GetKeyDown("F12"))
        << "the window feeds every key into the input module";
    Input::Reset();

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->PollEvents()) << "closing the window ends the loop";
    BackAction().Remove(backId);
}
