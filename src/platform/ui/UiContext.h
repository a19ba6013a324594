#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class ScrollRect;
class Text;
class UiFonts;
class UIBehaviour;
class World;
struct Rect;
struct Touch;

/// The UI of the running game: owns the immediate-mode drawing context (created headless as
/// well), its font atlas, and the per-frame processing of every active canvas.
///
/// Frame protocol, installed on a world with Install():
///   - FrameStart hook: input is committed (Input::BeginFrame), canvases are laid out, every
///     pointer is hit-tested from the topmost canvas and widget events (clicks, value changes,
///     drags, joystick axes) are dispatched, before any Update runs.
///   - Render hook: a new drawing frame with the current screen size; canvases are laid out
///     again (Update may have changed them) and drawn in sort order into the background draw
///     list; the overlay callbacks run (they may open debug windows); the frame is finished.
///     The window's renderer then draws the finished frame's draw data (ImGui::GetDrawData())
///     after World::RunFrame returns, and uploads the font atlas whenever fontAtlasVersion()
///     changes.
/// Positions are screen pixels with the origin at the bottom left (y up), like input pointers.
/// Each job has its own source: the font atlas (UiFonts.cpp), layout (UiLayout.cpp), hit
/// testing (UiHitTest.cpp), pointer dispatch (UiPointers.cpp) and drawing (UiDrawing.cpp);
/// UiContext.cpp holds the frame steps that run them in order.
class UiContext {
public:
    /// The one context of the process, created on first use (with its font atlas).
    static UiContext& Get();
    UiContext(const UiContext&) = delete;
    UiContext& operator=(const UiContext&) = delete;

    /// Adds the frame-start and render hooks to this world. Call it once per world, in
    /// headless runs as well (the app does; tests do). It commits Input itself, so a world
    /// with the UI does not also need Input::Install.
    void Install(World& world);
    /// The world frame whose input the UI processed last (0 before any): lets a scenario
    /// tell whether the UI runs on its world.
    uint64_t processedFrame() const { return processedFrame_; }

    /// The drawing surface in pixels. Headless runs keep the 1920x1080 default.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    /// Glyphs for Chinese, Japanese and Korean text: the atlas is rebuilt with the CJK font
    /// when one is installed (see content/fonts/fonts.json); without one, a warning is logged
    /// once and such glyphs show as the missing-glyph box. The common characters are always
    /// included; `texts` (UTF-8, such as every text of the current language) adds the
    /// characters it uses.
    void SetCjkGlyphs(bool wanted, std::string_view texts = {});
    bool cjkGlyphs() const;
    /// Whether the atlas holds a glyph of the loaded fonts for this character (not the
    /// missing-glyph stand-in).
    bool HasGlyph(char32_t codePoint) const;
    /// Reads the font list again and rebuilds the atlas (after the content folder changed).
    /// A font file that is missing, cut short or not a font is refused with a warning; with
    /// no usable font the built-in one (Latin only) is used.
    void ReloadFonts();
    /// Increases whenever the font atlas is rebuilt; the renderer uploads it again then.
    int fontAtlasVersion() const;
    /// Size in pixels of a text line at the given font size and canvas scale, for layout.
    Vector2 MeasureText(const std::string& text, float fontSize, float wrapWidth = -1) const;

    /// Called inside every drawing frame after the canvases (debug windows open there).
    int AddOverlay(std::function<void()> overlay);
    void RemoveOverlay(int id);

    /// Turns a texture path of an Image or RawImage into a renderer texture id and its pixel
    /// size; the window's renderer sets it. Without one (headless) images draw as their colour.
    using TextureResolver =
        std::function<uint64_t(const std::string& path, int* width, int* height)>;
    void SetTextureResolver(TextureResolver resolver) { textureResolver_ = std::move(resolver); }
    uint64_t ResolveTexture(const std::string& path, int* width, int* height) const;

    /// The frame-start step: lays out canvases and dispatches pointer and bound-input events.
    void ProcessInput();
    /// The render step: lays out and draws every active canvas, then the overlays.
    void DrawFrame(float deltaTime);

    /// Lays out every active canvas now (the frame steps do it; tools may call it too).
    void Layout();
    /// The active root canvases in drawing order (lowest sort order first), as of the last
    /// layout.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    /// The topmost raycast target at a screen point, or null: hit-testing from the topmost
    /// canvas down, after a fresh layout.
    Graphic* RaycastTop(const Vector2& screenPoint);
    /// The control a pointer at this point would reach (null when none, or when the UI takes
    /// the point without a control).
    UIBehaviour* ControlAt(const Vector2& screenPoint);

    /// Called by Canvas when it is switched on and off.
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);

private:
    UiContext();
    ~UiContext();
    struct Element;
    struct PointerCapture;
    struct LayoutState;
    void LayoutCanvas(Canvas& canvas);
    void Visit(GameObject& object, const Rect& parentRect, const Rect& clip, bool clipped,
               ScrollRect* enclosing);
    void Place(RectTransform& rect, const Rect& parentRect, ScrollRect* enclosing, Rect& clip,
               bool& clipped);
    ScrollRect* NoteComponents(GameObject& object, Graphic*& graphic);
    const Element* HitElement(const Vector2& screenPoint) const;
    UIBehaviour* HandlerFor(const Element* element) const;
    PointerCapture* FindCapture(int pointerId);
    void DispatchPointers();
    void BeginPress(const Touch& touch, PointerCapture* stale);
    void MovePointer(const Touch& touch, PointerCapture& capture);
    void DropEndedCaptures();
    void UpdateHover();
    void DrawElements();
    void DrawElement(const Element& element);
    void DrawText(const Text& text, const RectTransform& rect, uint32_t color);

    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    std::unique_ptr<UiFonts> fonts_;
    struct Overlay {
        int id;
        std::function<void()> call;
    };
    std::vector<Overlay> overlays_;
    std::vector<int> overlayIds_;
    int nextOverlayId_ = 1;
    TextureResolver textureResolver_;
    std::vector<Canvas*> canvases_;
    std::unique_ptr<LayoutState> state_;
    uint64_t processedFrame_ = 0;
};

} // namespace platform
