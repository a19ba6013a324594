/*
 * Shows one short message through a UI overlay that lives as long as the object. Show only stores
 * the text and the start time; Draw works out the opacity from the clock at each call, so nothing
 * has to be ticked or cleared.
 */
#include "platform/render/Toast.h"

#include "platform/ui/UiContext.h"

#include <algorithm>

#include <imgui.h>

namespace platform {

Toast::Toast() {
    // The callback holds this object's address, so the destructor has to remove it.
    overlayId_ = UiContext::Get().AddOverlay([this] { Draw(); });
}

Toast::~Toast() { UiContext::Get().RemoveOverlay(overlayId_); }

void Toast::Show(const std::string& text, float seconds) {
    text_ = text;
    seconds_ = std::max(seconds, 0.0f);
    shownAt_ = Clock::now();
}

float Toast::Opacity(Clock::time_point now) const {
    if (text_.empty()) return 0;
    float shown = std::chrono::duration<float>(now - shownAt_).count();
    // With 2.5 seconds the text is solid until 2.1; at 2.3 there are 0.2 left, which gives 0.5.
    float left = seconds_ - shown;
    if (shown < 0 || left <= 0) return 0;
    return std::min(left / FADE_SECONDS, 1.0f);
}

void Toast::Draw() {
    float opacity = Opacity(Clock::now());
    if (opacity <= 0) return;
    // Low in the middle, clear of the machine controls in the corners.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.92f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowBgAlpha(0.75f * opacity);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, opacity);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 10.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(24, 12));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##toast", nullptr, flags)) ImGui::TextUnformatted(text_.c_str());
    // ImGui needs End even when Begin returns false, and the pop must match the three pushes
    // above.
    ImGui::End();
    ImGui::PopStyleVar(3);
}

} // namespace platform
