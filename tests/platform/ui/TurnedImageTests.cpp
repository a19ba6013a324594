// Images turned about their pivot by their object's rotation about z: drawn turned, hit turned.
#include "UiFixture.h"

#include "platform/math/Quaternion.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

using namespace platform;

namespace {

const Color kMarkerColor{1, 0, 1, 1};

/// A 200 x 20 bar on a full-screen canvas, its pivot at (960, 540), turned by that many degrees.
Image* MakeBar(UiFixture& ui, float degrees, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* object = ui.MakeRect("Bar", ui.MakeCanvas("Canvas"), {960, 540}, {200, 20});
    object->GetComponent<RectTransform>()->pivot = pivot;
    object->transform()->SetLocalRotation(Quaternion::Euler(0, 0, degrees));
    auto* image = object->AddComponent<Image>();
    image->color = kMarkerColor;
    return image;
}

/// The vertices drawn last frame in the marker colour, in screen pixels with y up.
std::vector<ImDrawVert> MarkerVertices() {
    std::vector<ImDrawVert> found;
    const ImU32 color = ImGui::ColorConvertFloat4ToU32(ImVec4(1, 0, 1, 1));
    const float height = static_cast<float>(UiContext::Get().screenHeight());
    ImDrawData* data = ImGui::GetDrawData();
    if (!data) return found;
    for (int list = 0; list < data->CmdListsCount; ++list)
        for (const ImDrawVert& vertex : data->CmdLists[list]->VtxBuffer)
            if (vertex.col == color) {
                ImDrawVert flipped = vertex;
                flipped.pos.y = height - vertex.pos.y;
                found.push_back(flipped);
            }
    return found;
}

} // namespace

// The picture turns with its rectangle: the middle of the picture's right edge (where a marker
// that points along +x has its tip) goes round the pivot counter-clockwise.
TEST(TurnedImage, PictureIsDrawnTurnedAboutThePivot) {
    struct Case {
        float degrees;
        Vector2 tip;
    };
    for (Case c : {Case{0, {1060, 540}}, Case{90, {960, 640}}, Case{180, {860, 540}},
                   Case{-90, {960, 440}}, Case{45, {1030.71f, 610.71f}}}) {
        SCOPED_TRACE(c.degrees);
        UiFixture ui;
        UiContext::Get().SetTextureResolver([](const std::string& path, int* w, int* h) {
            *w = *h = 64;
            return path == "arrow.png" ? uint64_t{7} : uint64_t{0};
        });
        MakeBar(ui, c.degrees)->sprite = "arrow.png";
        ui.test.Step();
        UiContext::Get().SetTextureResolver(nullptr);

        std::vector<ImDrawVert> vertices = MarkerVertices();
        ASSERT_EQ(vertices.size(), 4u);
        Vector2 tip;
        int rightEdge = 0;
        for (const ImDrawVert& vertex : vertices)
            if (vertex.uv.x == 1) {
                tip = tip + Vector2(vertex.pos.x, vertex.pos.y) * 0.5f;
                ++rightEdge;
            }
        EXPECT_EQ(rightEdge, 2);
        EXPECT_NEAR(tip.x, c.tip.x, 0.05f);
        EXPECT_NEAR(tip.y, c.tip.y, 0.05f);
    }
}

// Without a picture the turned bar is a turned quad of its colour.
TEST(TurnedImage, PlainImageIsATurnedQuad) {
    UiFixture ui;
    MakeBar(ui, 90);
    ui.test.Step();
    std::vector<ImDrawVert> vertices = MarkerVertices();
    ASSERT_EQ(vertices.size(), 4u);
    // The smoothed edge lies half a pixel either side of the outline.
    for (const ImDrawVert& vertex : vertices) {
        EXPECT_NEAR(std::abs(vertex.pos.x - 960), 10, 0.55f);
        EXPECT_NEAR(std::abs(vertex.pos.y - 540), 100, 0.55f);
    }
}

// Pointers hit the bar as it is drawn, turned about its pivot, not its unturned rectangle.
TEST(TurnedImage, HitAreaTurnsWithThePicture) {
    struct Case {
        float degrees;
        Vector2 pivot;
        Vector2 point;
        bool hit;
    };
    const Vector2 centre{0.5f, 0.5f}, leftEnd{0, 0.5f};
    for (Case c : {Case{0, centre, {1050, 540}, true}, Case{0, centre, {960, 620}, false},
                   Case{90, centre, {1050, 540}, false}, Case{90, centre, {960, 620}, true},
                   Case{90, leftEnd, {960, 720}, true}, Case{90, leftEnd, {960, 520}, false},
                   Case{90, leftEnd, {1100, 540}, false}}) {
        SCOPED_TRACE(testing::Message() << c.degrees << " at " << c.point.x << "," << c.point.y);
        UiFixture ui;
        Image* bar = MakeBar(ui, c.degrees, c.pivot);
        EXPECT_EQ(UiContext::Get().RaycastTop(c.point) == bar, c.hit);
    }
}
