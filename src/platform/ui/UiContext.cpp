/*
 * Owns the ImGui context's lifetime and runs the two steps of a UI frame. The frame-start hook
 * turns input into control events, and the render hook feeds ImGui its input, draws the canvases
 * and then runs the overlays. Both steps begin their work on controls with a layout, which
 * refreshes the shared LayoutState whose joystick, control and selectable lists they walk.
 */
#include "platform/ui/UiContext.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueControl.h"
#include "platform/ui/internal/UiFonts.h"
#include "platform/ui/internal/UiState.h"

#include <imgui.h>

#include <algorithm>

namespace platform {

UiContext& UiContext::Get() {
    static UiContext context;
    return context;
}

UiContext::UiContext()
    : fonts_(std::make_unique<UiFonts>()), state_(std::make_unique<LayoutState>()) {
    IMGUI_CHECKVERSION();
    // Must precede GetIO and the font build, since both work on the current ImGui context.
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no settings file written next to the game
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
    fonts_->Build();
}

// The body runs before the members are destroyed, so fonts_ and state_ outlive the ImGui context.
UiContext::~UiContext() { ImGui::DestroyContext(); }

void UiContext::SetScreenSize(int width, int height) {
    // At least one pixel each way, so a size of 0 by 0 is stored as 1 by 1.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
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
    // A result of 0 means no texture, and width and height are then left untouched.
    if (!textureResolver_ || path.empty()) return 0;
    return textureResolver_(path, width, height);
}

void UiContext::RegisterCanvas(Canvas* canvas) {
    // Registering a canvas again is a no-op, so the list holds it once.
    for (const Ref<Canvas>& known : state_->registered)
        if (known.get() == canvas) return;
    state_->registered.emplace_back(canvas);
}

void UiContext::UnregisterCanvas(Canvas* canvas) {
    std::erase_if(state_->registered,
                  [canvas](const Ref<Canvas>& c) { return c.unchecked() == canvas; });
}

void UiContext::Install(World& world) {
    // The hooks keep this pointer, so the world must still exist whenever they run.
    World* target = &world;
    world.AddHook(FrameHook::FrameStart, [this, target] {
        // Input is committed first because ProcessInput dispatches from it.
        Input::BeginFrame(target->time.unscaledDeltaTime);
        ProcessInput();
        processedFrame_ = target->time.frameCount;
    });
    world.AddHook(FrameHook::Render, [this, target] { DrawFrame(target->time.unscaledDeltaTime); });
}

// Frame steps ---------------------------------------------------------------------------------

void UiContext::ProcessInput() {
    // Pointers are tested against fresh rectangles, and bound input is applied after the pointer
    // events.
    Layout();
    DispatchPointers();
    LayoutState& s = *state_;
    for (const Ref<OnScreenJoystick>& joystick : s.joysticks)
        if (joystick) joystick->ApplyBoundInput();
    for (const Ref<ValueControl>& control : s.boundControls)
        if (control) control->ApplyBoundInput();
}

void UiContext::DrawFrame(float deltaTime) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
    // ImGui needs a positive time step, so a zero or negative one is replaced by a sixtieth of a
    // second.
    io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60.0f;
    // The debug windows drawn by the overlays take the mouse as well.
    Vector2 mouse = Input::mousePosition();
    // ImGui counts y down from the top: with a height of 1080, a mouse y of 100 becomes 980.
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
    // The ids are copied up front, so an overlay added during the loop first runs in the next
    // frame.
    for (const Overlay& overlay : overlays_)
        overlayIds_.push_back(overlay.id);
    for (int id : overlayIds_) {
        auto found = std::find_if(overlays_.begin(), overlays_.end(),
                                  [id](const Overlay& o) { return o.id == id; });
        // An earlier overlay removed this one during the same frame.
        if (found == overlays_.end()) continue;
        std::function<void()> call = found->call; // the entry may go while it runs
        call();
    }
    ImGui::Render();
}

} // namespace platform
