// Drawing: each graphic of the last layout into the background draw list, in order: texts
// broken into lines and aligned, images and raw images (turned ones as quads), within the clip
// of their scroll views.

#include "platform/input/KeyLabels.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCast.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/internal/UiFonts.h"
#include "platform/ui/internal/UiState.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace platform {

using ui_detail::As;

namespace {

ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

/// Whether a rectangle is drawn turned; an unturned one keeps the plain axis-aligned path.
bool IsTurned(const RectTransform& rect) {
    const float degrees = std::fmod(rect.turnDegrees(), 360.0f);
    return std::abs(degrees) > 1e-3f && std::abs(std::abs(degrees) - 360.0f) > 1e-3f;
}

/// A part of a turned rectangle as a quad on a surface of that height: its texture between the
/// top-left and bottom-right texture coordinates, or a plain quad of the colour without one.
void DrawTurned(ImDrawList* list, float height, const RectTransform& rect, const Rect& part,
                uint64_t texture, ImVec2 uvTopLeft, ImVec2 uvBottomRight, ImU32 color) {
    const std::array<Vector2, 4> corners = rect.ScreenCorners(part);
    auto drawn = [height](const Vector2& corner) { return ImVec2(corner.x, height - corner.y); };
    // Clockwise on the drawing surface (y down): top left, top right, bottom right, bottom left.
    const ImVec2 topLeft = drawn(corners[1]), topRight = drawn(corners[2]),
                 bottomRight = drawn(corners[3]), bottomLeft = drawn(corners[0]);
    if (texture)
        list->AddImageQuad(reinterpret_cast<ImTextureID>(texture), topLeft, topRight, bottomRight,
                           bottomLeft, uvTopLeft, ImVec2(uvBottomRight.x, uvTopLeft.y),
                           uvBottomRight, ImVec2(uvTopLeft.x, uvBottomRight.y), color);
    else
        list->AddQuadFilled(topLeft, topRight, bottomRight, bottomLeft, color);
}

/// A graphic's surface in the draw list's coordinates (y down from the top).
struct Surface {
    ImDrawList* list;
    float height;
    ImVec2 TopLeft(const Rect& r) const { return ImVec2(r.x, height - r.yMax()); }
    ImVec2 BottomRight(const Rect& r) const { return ImVec2(r.xMax(), height - r.y); }
};

/// Breaks a text into the lines it shows: at line breaks, and at word ends past `wrapWidth`
/// when wrapping (a word longer than the width is broken between characters).
void BreakLines(const ImFont& font, const std::string& shown, float size, float wrapWidth,
                std::vector<UiTextLine>& lines) {
    float glyphScale = size / font.FontSize;
    bool wrap = wrapWidth > 0;
    lines.clear();
    const char* cursor = shown.data();
    const char* end = cursor + shown.size();
    while (cursor <= end) {
        const char* lineEnd =
            static_cast<const char*>(memchr(cursor, '\n', static_cast<size_t>(end - cursor)));
        if (!lineEnd) lineEnd = end;
        const char* segmentEnd = lineEnd;
        if (wrap) {
            segmentEnd = font.CalcWordWrapPositionA(glyphScale, cursor, lineEnd, wrapWidth);
            if (segmentEnd == cursor && cursor < lineEnd) {
                unsigned int ignored;
                segmentEnd = cursor + ImTextCharFromUtf8(&ignored, cursor, lineEnd);
            }
        }
        float width = font.CalcTextSizeA(size, FLT_MAX, 0, cursor, segmentEnd).x;
        lines.push_back({cursor, segmentEnd, width});
        cursor = segmentEnd;
        if (cursor < lineEnd) {
            while (cursor < lineEnd && (*cursor == ' ' || *cursor == '\t'))
                ++cursor;
            // Blanks that ended the line are not a line of their own.
            if (cursor == lineEnd) cursor = lineEnd + 1;
            continue;
        }
        cursor = lineEnd + 1; // past the line break (or the end)
    }
}

void DrawRawImage(const Surface& surface, const RawImage& raw, const RectTransform& rect,
                  uint64_t texture, ImU32 color) {
    const Rect& r = rect.screenRect();
    const Rect& uv = raw.uvRect;
    if (IsTurned(rect))
        DrawTurned(surface.list, surface.height, rect, r, texture, ImVec2(uv.x, uv.yMax()),
                   ImVec2(uv.xMax(), uv.y), color);
    else if (texture)
        surface.list->AddImage(reinterpret_cast<ImTextureID>(texture), surface.TopLeft(r),
                               surface.BottomRight(r), ImVec2(uv.x, uv.yMax()),
                               ImVec2(uv.xMax(), uv.y), color);
    else
        surface.list->AddRectFilled(surface.TopLeft(r), surface.BottomRight(r), color);
}

void DrawImage(const Surface& surface, const Image& image, const RectTransform& rect,
               uint64_t texture, ImU32 color) {
    Rect shown = rect.screenRect();
    float fill = 1;
    if (image.type == Image::Type::Filled) {
        fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
        shown.width *= fill;
    }
    if (IsTurned(rect)) {
        if (shown.width > 0)
            DrawTurned(surface.list, surface.height, rect, shown, texture, ImVec2(0, 1),
                       ImVec2(fill, 0), color);
    } else if (texture) {
        surface.list->AddImage(reinterpret_cast<ImTextureID>(texture), surface.TopLeft(shown),
                               surface.BottomRight(shown), ImVec2(0, 1), ImVec2(fill, 0), color);
    } else if (shown.width > 0) {
        surface.list->AddRectFilled(surface.TopLeft(shown), surface.BottomRight(shown), color);
    }
}

} // namespace

void UiContext::DrawElements() {
    for (const Element& element : state_->elements)
        DrawElement(element);
}

void UiContext::DrawElement(const Element& element) {
    Surface surface{ImGui::GetBackgroundDrawList(), static_cast<float>(screenHeight_)};
    if (element.clipped)
        surface.list->PushClipRect(surface.TopLeft(element.clip), surface.BottomRight(element.clip),
                                   true);
    ImU32 color = ToImColor(element.graphic->drawColor());
    if (auto* text = As<Text>(element.graphic)) {
        DrawText(*text, *element.rect, color);
    } else if (auto* raw = As<RawImage>(element.graphic)) {
        uint64_t texture = raw->textureId();
        int w = 0, h = 0;
        if (!texture) texture = ResolveTexture(raw->texture, &w, &h);
        DrawRawImage(surface, *raw, *element.rect, texture, color);
    } else if (auto* image = As<Image>(element.graphic)) {
        int w = 0, h = 0;
        uint64_t texture = ResolveTexture(image->sprite, &w, &h);
        DrawImage(surface, *image, *element.rect, texture, color);
    }
    if (element.clipped) surface.list->PopClipRect();
}

void UiContext::DrawText(const Text& text, const RectTransform& rect, uint32_t color) {
    // Key names ("{key:W}") become what the player's keyboard prints on that key.
    const std::string* shown = &text.text;
    if (KeyLabels::HasKeys(text.text)) {
        KeyLabels::ExpandInto(text.text, state_->shownText);
        shown = &state_->shownText;
    }
    if (shown->empty()) return;
    const Rect& r = rect.screenRect();
    const float height = static_cast<float>(screenHeight_);
    float scale = rect.canvas() ? rect.canvas()->scaleFactor() : 1.0f;
    float size = static_cast<float>(text.fontSize) * scale;
    ImFont* font = fonts_->FontFor(*shown, size);
    if (!font) return;
    bool wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap && r.width > 0;
    auto& lines = state_->lines;
    BreakLines(*font, *shown, size, wrap ? r.width : 0.0f, lines);
    float lineHeight = size * text.lineSpacing;
    float total = lineHeight * static_cast<float>(lines.size());
    float y = (height - r.yMax()) + (r.height - total) * (1 - VerticalFraction(text.alignment));
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    for (const auto& line : lines) {
        float x = r.x + (r.width - line.width) * HorizontalFraction(text.alignment);
        if (line.end > line.begin)
            list->AddText(font, size, ImVec2(x, y), color, line.begin, line.end);
        y += lineHeight;
    }
}

} // namespace platform
