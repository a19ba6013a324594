#include "platform/ui/UiContext.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Utf8.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/KeyLabels.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiCast.h"
#include "platform/ui/ValueControl.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <filesystem>

namespace platform {

using ui_detail::As;
using ui_detail::Find;

namespace {

// The installed families used when content/fonts/fonts.json names none.
const std::vector<std::string> kDefaultFamilies = {"DejaVu Sans"};
const std::vector<std::string> kDefaultCjkFamilies = {"WenQuanYi Micro Hei", "Noto Sans CJK SC"};
// The atlas is rasterised at this size; texts of other sizes are scaled from it.
constexpr float kAtlasFontSize = 32;
// A press that moves further than this inside a scroll view becomes a drag of the view.
constexpr float kDragThreshold = 10; ///< pixels

ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

const ImWchar* LatinAndCyrillicRanges() {
    // Basic Latin, Latin-1, Latin Extended-A, Cyrillic and its supplement, general
    // punctuation (dashes, quotes, ellipsis) and the currency signs.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0400, 0x052F, 0x2000,
                                     0x206F, 0x20A0, 0x20CF, 0x2116, 0x2116, 0};
    return ranges;
}

// The first font listed for this use whose file is sound, added to the atlas; `kept` holds
// the file's bytes for as long as the atlas uses them.
ImFont* AddFirstUsableFont(const char* use, const std::vector<std::string>& families,
                           ImFontConfig& config, const ImWchar* ranges,
                           std::vector<std::vector<unsigned char>>& kept,
                           const std::function<void(const std::string&)>& warn) {
    std::vector<std::string> problems;
    std::vector<FontFile::Source> sources = FontFile::Sources(use, families, &problems);
    for (const std::string& problem : problems)
        warn(problem);
    ImGuiIO& io = ImGui::GetIO();
    for (const FontFile::Source& source : sources) {
        // The rasteriser trusts every offset in a font file; a file cut short or not a font
        // at all would crash it, so each file is checked whole before it is handed over.
        std::string error;
        std::optional<std::vector<unsigned char>> data = FontFile::Load(source, &error);
        if (!data) {
            warn("UI font \"" + source.label + "\" refused: " + error);
            continue;
        }
        kept.push_back(std::move(*data));
        std::vector<unsigned char>& bytes = kept.back();
        config.FontDataOwnedByAtlas = false;
        config.FontNo = source.index;
        if (ImFont* font = io.Fonts->AddFontFromMemoryTTF(
                bytes.data(), static_cast<int>(bytes.size()), kAtlasFontSize, &config, ranges))
            return font;
    }
    return nullptr;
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

} // namespace

struct UiContext::Element {
    Graphic* graphic;
    RectTransform* rect;
    Rect clip; ///< screen pixels
    bool clipped;
};

struct UiContext::PointerCapture {
    int pointerId;
    Ref<UIBehaviour> target;
    Vector2 pressPosition;
    Vector2 lastPosition;
    bool overUi;
    bool scrolling;
};

struct UiContext::LayoutState {
    std::vector<Ref<Canvas>> registered;
    std::vector<Element> elements; ///< every canvas, drawing order
    std::vector<Ref<OnScreenJoystick>> joysticks;
    std::vector<Ref<ValueControl>> boundControls;
    std::vector<Ref<Selectable>> selectables;
    std::vector<PointerCapture> captures;
    std::vector<RectTransform*> children;
    Ref<Selectable> highlighted;
    Canvas* canvas = nullptr;
    float scale = 1;
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    std::string shownText;       ///< a text with its key names turned into the layout's labels
    std::string measuredText;    ///< the same for measuring, which layout asks between draws
    ImVector<ImWchar> cjkRanges; ///< read by the atlas whenever it is built
};

UiContext& UiContext::Get() {
    static UiContext context;
    return context;
}

UiContext::UiContext() : state_(std::make_unique<LayoutState>()) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no settings file written next to the game
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
    BuildFonts();
}

UiContext::~UiContext() { ImGui::DestroyContext(); }

void UiContext::BuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    fontData_.clear();
    // The atlas is built again on every language change; each problem is told once.
    auto warn = [this](const std::string& text) {
        if (std::find(fontWarnings_.begin(), fontWarnings_.end(), text) != fontWarnings_.end())
            return;
        fontWarnings_.push_back(text);
        Log::Warning(text);
    };
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    ImFont* font = AddFirstUsableFont("main", kDefaultFamilies, config, LatinAndCyrillicRanges(),
                                      fontData_, warn);
    if (!font) {
        warn("No usable UI font; texts use the built-in font, Latin only");
        ImFontConfig fallback;
        fallback.SizePixels = kAtlasFontSize;
        io.Fonts->AddFontDefault(&fallback);
    }
    cjkLoaded_ = false;
    if (cjkWanted_) {
        ImFontConfig merge;
        merge.MergeMode = true;
        merge.OversampleH = 1;
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
        builder.AddRanges(io.Fonts->GetGlyphRangesJapanese());
        // The language's own texts may use characters beyond the common sets.
        for (char32_t c : extraGlyphs_)
            if (c <= IM_UNICODE_CODEPOINT_MAX) builder.AddChar(static_cast<ImWchar>(c));
        state_->cjkRanges.clear();
        builder.BuildRanges(&state_->cjkRanges);
        cjkLoaded_ = AddFirstUsableFont("cjk", kDefaultCjkFamilies, merge, state_->cjkRanges.Data,
                                        fontData_, warn) != nullptr;
        if (!cjkLoaded_ && !cjkWarned_) {
            Log::Warning("No CJK font installed (fonts-wqy-microhei); such texts show as boxes");
            cjkWarned_ = true;
        }
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ++fontAtlasVersion_;
}

void UiContext::ReloadFonts() {
    fontWarnings_.clear();
    BuildFonts();
}

void UiContext::SetCjkGlyphs(bool wanted, std::string_view texts) {
    std::vector<char32_t> extra;
    if (wanted) {
        for (size_t at = 0; at < texts.size();) {
            bool valid = false;
            char32_t c = Utf8::Decode(texts, at, &valid);
            if (valid && c >= 0x80) extra.push_back(c);
        }
        std::sort(extra.begin(), extra.end());
        extra.erase(std::unique(extra.begin(), extra.end()), extra.end());
    }
    if (wanted == cjkWanted_ && extra == extraGlyphs_) return;
    cjkWanted_ = wanted;
    extraGlyphs_ = std::move(extra);
    BuildFonts();
}

bool UiContext::HasGlyph(char32_t c) const {
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (atlas->Fonts.empty() || c > IM_UNICODE_CODEPOINT_MAX) return false;
    return atlas->Fonts[0]->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

void UiContext::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

Vector2 UiContext::MeasureText(const std::string& text, float fontSize, float wrapWidth) const {
    ImFont* font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    if (!font || text.empty()) return {0, text.empty() ? 0 : fontSize};
    std::string& shown = state_->measuredText;
    shown.clear();
    if (KeyLabels::HasKeys(text)) KeyLabels::ExpandInto(text, shown);
    const std::string& measured = shown.empty() ? text : shown;
    ImVec2 size = font->CalcTextSizeA(fontSize, FLT_MAX, wrapWidth > 0 ? wrapWidth : 0.0f,
                                      measured.data(), measured.data() + measured.size());
    return {size.x, size.y};
}

int UiContext::AddOverlay(std::function<void()> overlay) {
    int id = nextOverlayId_++;
    overlays_.push_back({id, std::move(overlay)});
    return id;
}

void UiContext::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

uint64_t UiContext::ResolveTexture(const std::string& path, int* width, int* height) const {
    if (!textureResolver_ || path.empty()) return 0;
    return textureResolver_(path, width, height);
}

void UiContext::RegisterCanvas(Canvas* canvas) {
    for (const Ref<Canvas>& known : state_->registered)
        if (known.get() == canvas) return;
    state_->registered.emplace_back(canvas);
}

void UiContext::UnregisterCanvas(Canvas* canvas) {
    std::erase_if(state_->registered,
                  [canvas](const Ref<Canvas>& c) { return c.unchecked() == canvas; });
}

void UiContext::Install(World& world) {
    World* target = &world;
    world.AddHook(FrameHook::FrameStart, [this, target] {
        Input::BeginFrame(target->time.unscaledDeltaTime);
        ProcessInput();
        processedFrame_ = target->time.frameCount;
    });
    world.AddHook(FrameHook::Render, [this, target] { DrawFrame(target->time.unscaledDeltaTime); });
}

// Layout --------------------------------------------------------------------------------------

void UiContext::Layout() {
    LayoutState& s = *state_;
    // Canvases of a world that is gone read as dead references.
    std::erase_if(s.registered, [](const Ref<Canvas>& c) { return !c; });
    canvases_.clear();
    for (const Ref<Canvas>& canvas : s.registered)
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas())
            canvases_.push_back(canvas.get());
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    s.elements.clear();
    s.joysticks.clear();
    s.boundControls.clear();
    s.selectables.clear();
    for (Canvas* canvas : canvases_)
        LayoutCanvas(*canvas);
}

void UiContext::LayoutCanvas(Canvas& canvas) {
    LayoutState& s = *state_;
    s.canvas = &canvas;
    s.scale = canvas.ScaleFor(screenWidth_, screenHeight_);
    canvas.SetScaleFactor(s.scale);
    Rect screen{0, 0, static_cast<float>(screenWidth_) / s.scale,
                static_cast<float>(screenHeight_) / s.scale};
    // A root canvas always spans the screen.
    if (auto* rect = canvas.GetComponent<RectTransform>()) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {0, 0};
        rect->sizeDelta = {0, 0};
    }
    Visit(*canvas.gameObject(), screen, Rect{}, false, nullptr);
}

void UiContext::Visit(GameObject& object, const Rect& parentRect, const Rect& parentClip,
                      bool parentClipped, ScrollRect* enclosing) {
    if (!object.activeInHierarchy()) return;
    LayoutState& s = *state_;
    Rect own = parentRect;
    Rect clip = parentClip;
    bool clipped = parentClipped;
    auto* rect = Find<RectTransform>(object);
    if (rect) {
        rect->Place(parentRect, s.canvas, s.scale);
        if (auto* fitter = Find<ContentSizeFitter>(object); fitter && fitter->enabled()) {
            // Placed once first: a flexible grid needs its width to count its rows.
            Vector2 preferred = PreferredSizeOf(*rect);
            if (fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize)
                rect->sizeDelta.x =
                    preferred.x - (rect->anchorMax.x - rect->anchorMin.x) * parentRect.width;
            if (fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize)
                rect->sizeDelta.y =
                    preferred.y - (rect->anchorMax.y - rect->anchorMin.y) * parentRect.height;
            rect->Place(parentRect, s.canvas, s.scale);
        }
        // A scroll view's content is kept within bounds once its size is known.
        if (enclosing && enclosing->content.unchecked() == rect && enclosing->content) {
            enclosing->UpdateBounds();
            rect->Place(parentRect, s.canvas, s.scale);
        }
        own = rect->canvasRect();
        if (enclosing && enclosing->viewport.unchecked() == rect && enclosing->viewport) {
            clip = clipped ? clip.Intersect(rect->screenRect()) : rect->screenRect();
            clipped = true;
        }
    }
    ScrollRect* scroll = nullptr;
    Graphic* graphic = nullptr;
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (auto* g = As<Graphic>(c)) {
            if (!graphic && g->isActiveAndEnabled()) graphic = g;
        } else if (auto* control = As<ValueControl>(c)) {
            if (!control->isActiveAndEnabled()) continue;
            control->UpdateVisuals();
            s.selectables.emplace_back(control);
            if (control->leverIndex >= 0 || control->switchIndex >= 0)
                s.boundControls.emplace_back(control);
        } else if (auto* toggle = As<Toggle>(c)) {
            if (!toggle->isActiveAndEnabled()) continue;
            toggle->UpdateGraphic();
            s.selectables.emplace_back(toggle);
        } else if (auto* selectable = As<Selectable>(c)) {
            if (selectable->isActiveAndEnabled()) s.selectables.emplace_back(selectable);
        } else if (auto* joystick = As<OnScreenJoystick>(c)) {
            if (joystick->isActiveAndEnabled()) s.joysticks.emplace_back(joystick);
        } else if (auto* view = As<ScrollRect>(c)) {
            if (view->isActiveAndEnabled()) scroll = view;
        }
    }
    if (graphic && rect) s.elements.push_back({graphic, rect, clip, clipped});
    if (scroll) {
        enclosing = scroll;
        if (!scroll->viewport && rect) {
            clip = clipped ? clip.Intersect(rect->screenRect()) : rect->screenRect();
            clipped = true;
        }
    }
    if (auto* group = Find<LayoutGroup>(object); group && group->enabled() && rect) {
        group->CollectChildren(s.children);
        group->Arrange(own, s.children);
    }
    Transform* transform = object.transform();
    for (int i = 0; i < transform->childCount(); ++i)
        Visit(*transform->GetChild(i)->gameObject(), own, clip, clipped, enclosing);
}

// Hit testing ---------------------------------------------------------------------------------

const UiContext::Element* UiContext::HitElement(const Vector2& point) const {
    const auto& elements = state_->elements;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        if (!it->rect->ScreenContains(point)) continue;
        if (it->clipped && !it->clip.Contains(point)) continue;
        return &*it;
    }
    return nullptr;
}

UIBehaviour* UiContext::HandlerFor(const Element* element) const {
    if (!element) return nullptr;
    for (Transform* t = element->graphic->transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject()->components())
            if (auto* handler = As<UIBehaviour>(component.get());
                handler && handler->isActiveAndEnabled() && handler->TakesPointer())
                return handler;
        if (element->rect->canvas() && t->gameObject() == element->rect->canvas()->gameObject())
            break;
    }
    return nullptr;
}

Graphic* UiContext::RaycastTop(const Vector2& point) {
    Layout();
    const Element* hit = HitElement(point);
    return hit ? hit->graphic : nullptr;
}

UIBehaviour* UiContext::ControlAt(const Vector2& point) {
    Layout();
    return HandlerFor(HitElement(point));
}

// Pointer dispatch ----------------------------------------------------------------------------

void UiContext::ProcessInput() {
    Layout();
    DispatchPointers();
    LayoutState& s = *state_;
    for (const Ref<OnScreenJoystick>& joystick : s.joysticks)
        if (joystick) joystick->ApplyBoundInput();
    for (const Ref<ValueControl>& control : s.boundControls)
        if (control) control->ApplyBoundInput();
}

void UiContext::DispatchPointers() {
    LayoutState& s = *state_;
    auto scaleOf = [](UIBehaviour* handler) {
        RectTransform* rect = handler->rectTransform();
        return rect && rect->canvas() ? rect->canvas()->scaleFactor() : 1.0f;
    };
    auto find = [&s](int id) -> PointerCapture* {
        for (PointerCapture& capture : s.captures)
            if (capture.pointerId == id) return &capture;
        return nullptr;
    };
    for (const Touch& touch : Input::pointers()) {
        PointerEventData data;
        data.pointerId = touch.fingerId;
        data.position = touch.position;
        PointerCapture* capture = find(touch.fingerId);
        if (touch.phase == TouchPhase::Began || !capture) {
            if (touch.phase != TouchPhase::Began) continue;
            if (capture) {
                // A press whose release never came (input was reset): forget it first.
                if (UIBehaviour* stale = capture->target.get()) stale->OnPointerCancel();
                std::erase_if(s.captures, [id = touch.fingerId](const PointerCapture& c) {
                    return c.pointerId == id;
                });
            }
            const Element* hit = HitElement(touch.position);
            UIBehaviour* handler = HandlerFor(hit);
            s.captures.push_back(
                {touch.fingerId, handler, touch.position, touch.position, hit != nullptr, false});
            Input::SetPointerOverUi(touch.fingerId, hit != nullptr);
            if (handler) {
                data.pressPosition = touch.position;
                data.scale = scaleOf(handler);
                handler->OnPointerDown(data);
            }
            continue;
        }
        data.pressPosition = capture->pressPosition;
        data.delta = touch.position - capture->lastPosition;
        UIBehaviour* target = capture->target.get();
        bool moved = data.delta.x != 0 || data.delta.y != 0;
        // A press on a control inside a scroll view that travels becomes a drag of the view.
        if (target && !capture->scrolling && moved &&
            (touch.position - capture->pressPosition).magnitude() > kDragThreshold &&
            !dynamic_cast<ValueControl*>(target) && !dynamic_cast<OnScreenJoystick*>(target) &&
            !dynamic_cast<ScrollRect*>(target)) {
            if (auto* view = target->GetComponentInParent<ScrollRect>();
                view && view->isActiveAndEnabled()) {
                target->OnPointerCancel();
                capture->target = view;
                capture->scrolling = true;
                target = view;
                PointerEventData start = data;
                start.position = capture->pressPosition;
                start.scale = scaleOf(view);
                view->OnPointerDown(start);
            }
        }
        if (target) {
            data.scale = scaleOf(target);
            if (moved) target->OnDrag(data);
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                bool inside = touch.phase == TouchPhase::Ended &&
                              HandlerFor(HitElement(touch.position)) == target;
                target->OnPointerUp(data, inside);
            }
        }
        capture->lastPosition = touch.position;
        Input::SetPointerOverUi(touch.fingerId, capture->overUi);
    }
    // Captures of pointers that ended (or vanished) go.
    std::erase_if(s.captures, [](const PointerCapture& capture) {
        for (const Touch& touch : Input::pointers())
            if (touch.fingerId == capture.pointerId)
                return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // The pointer vanished without a release: its control must not stay held.
        if (UIBehaviour* target = capture.target.get()) target->OnPointerCancel();
        return true;
    });
    // The mouse hovering (no button held) highlights the control under it.
    Selectable* hovered = nullptr;
    if (!Input::GetMouseButton(0)) {
        const Element* hit = HitElement(Input::mousePosition());
        Input::SetPointerOverUi(0, hit != nullptr);
        UIBehaviour* handler = HandlerFor(hit);
        hovered = As<Selectable>(handler);
        Vector2 wheel = Input::mouseScrollDelta();
        if (handler && (wheel.x != 0 || wheel.y != 0))
            if (auto* view = handler->GetComponentInParent<ScrollRect>();
                view && view->isActiveAndEnabled())
                view->Scroll(wheel);
    }
    if (s.highlighted.get() != hovered) {
        if (Selectable* previous = s.highlighted.get()) previous->SetHighlighted(false);
        if (hovered) hovered->SetHighlighted(true);
        s.highlighted = hovered;
    }
}

// Drawing -------------------------------------------------------------------------------------

void UiContext::DrawFrame(float deltaTime) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
    io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60.0f;
    // The debug windows drawn by the overlays take the mouse as well.
    Vector2 mouse = Input::mousePosition();
    io.MousePos = ImVec2(mouse.x, static_cast<float>(screenHeight_) - mouse.y);
    for (int button = 0; button < 3; ++button)
        io.MouseDown[button] = Input::GetMouseButton(button);
    io.MouseWheel = Input::mouseScrollDelta().y;
    io.MouseWheelH = Input::mouseScrollDelta().x;
    ImGui::NewFrame();
    Layout();
    for (const Ref<Selectable>& selectable : state_->selectables)
        if (selectable) selectable->UpdateTint();
    DrawElements();
    // By id: an overlay may add or remove overlays while it runs.
    overlayIds_.clear();
    for (const Overlay& overlay : overlays_)
        overlayIds_.push_back(overlay.id);
    for (int id : overlayIds_) {
        auto found = std::find_if(overlays_.begin(), overlays_.end(),
                                  [id](const Overlay& o) { return o.id == id; });
        if (found == overlays_.end()) continue;
        std::function<void()> call = found->call; // the entry may go while it runs
        call();
    }
    ImGui::Render();
}

void UiContext::DrawElements() {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    ImFont* font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    const float height = static_cast<float>(screenHeight_);
    auto topLeft = [height](const Rect& r) { return ImVec2(r.x, height - r.yMax()); };
    auto bottomRight = [height](const Rect& r) { return ImVec2(r.xMax(), height - r.y); };
    for (const Element& element : state_->elements) {
        const Rect& r = element.rect->screenRect();
        if (element.clipped)
            list->PushClipRect(topLeft(element.clip), bottomRight(element.clip), true);
        ImU32 color = ToImColor(element.graphic->drawColor());
        if (auto* text = As<Text>(element.graphic)) {
            // Key names ("{key:W}") become what the player's keyboard prints on that key.
            const std::string* shown = &text->text;
            if (KeyLabels::HasKeys(text->text)) {
                KeyLabels::ExpandInto(text->text, state_->shownText);
                shown = &state_->shownText;
            }
            if (font && !shown->empty()) {
                float scale = element.rect->canvas() ? element.rect->canvas()->scaleFactor() : 1.0f;
                float size = static_cast<float>(text->fontSize) * scale;
                float glyphScale = size / font->FontSize;
                bool wrap = text->horizontalOverflow == HorizontalWrapMode::Wrap && r.width > 0;
                auto& lines = state_->lines;
                lines.clear();
                const char* cursor = shown->data();
                const char* end = cursor + shown->size();
                while (cursor <= end) {
                    const char* lineEnd = static_cast<const char*>(
                        memchr(cursor, '\n', static_cast<size_t>(end - cursor)));
                    if (!lineEnd) lineEnd = end;
                    const char* segmentEnd = lineEnd;
                    if (wrap) {
                        segmentEnd =
                            font->CalcWordWrapPositionA(glyphScale, cursor, lineEnd, r.width);
                        if (segmentEnd == cursor && cursor < lineEnd) {
                            unsigned int ignored;
                            segmentEnd = cursor + ImTextCharFromUtf8(&ignored, cursor, lineEnd);
                        }
                    }
                    float width = font->CalcTextSizeA(size, FLT_MAX, 0, cursor, segmentEnd).x;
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
                float lineHeight = size * text->lineSpacing;
                float total = lineHeight * static_cast<float>(lines.size());
                float y = (height - r.yMax()) +
                          (r.height - total) * (1 - VerticalFraction(text->alignment));
                for (const auto& line : lines) {
                    float x = r.x + (r.width - line.width) * HorizontalFraction(text->alignment);
                    if (line.end > line.begin)
                        list->AddText(font, size, ImVec2(x, y), color, line.begin, line.end);
                    y += lineHeight;
                }
            }
        } else if (auto* raw = As<RawImage>(element.graphic)) {
            uint64_t texture = raw->textureId();
            int w = 0, h = 0;
            if (!texture) texture = ResolveTexture(raw->texture, &w, &h);
            const Rect& uv = raw->uvRect;
            if (IsTurned(*element.rect))
                DrawTurned(list, height, *element.rect, r, texture, ImVec2(uv.x, uv.yMax()),
                           ImVec2(uv.xMax(), uv.y), color);
            else if (texture)
                list->AddImage(reinterpret_cast<ImTextureID>(texture), topLeft(r), bottomRight(r),
                               ImVec2(uv.x, uv.yMax()), ImVec2(uv.xMax(), uv.y), color);
            else
                list->AddRectFilled(topLeft(r), bottomRight(r), color);
        } else if (auto* image = As<Image>(element.graphic)) {
            Rect shown = r;
            float fill = 1;
            if (image->type == Image::Type::Filled) {
                fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                shown.width *= fill;
            }
            int w = 0, h = 0;
            uint64_t texture = ResolveTexture(image->sprite, &w, &h);
            if (IsTurned(*element.rect)) {
                if (shown.width > 0)
                    DrawTurned(list, height, *element.rect, shown, texture, ImVec2(0, 1),
                               ImVec2(fill, 0), color);
            } else if (texture) {
                list->AddImage(reinterpret_cast<ImTextureID>(texture), topLeft(shown),
                               bottomRight(shown), ImVec2(0, 1), ImVec2(fill, 0), color);
            } else if (shown.width > 0) {
                list->AddRectFilled(topLeft(shown), bottomRight(shown), color);
            }
        }
        if (element.clipped) list->PopClipRect();
    }
}

} // namespace platform
