/*
 * Displays the progress of a scene load and gives the other screens one shared way back to the
 * menu. OnShow sets the bar to its starting fill, and Update raises it from the world's load
 * progress.
 */
#include "screens/ScreenLoading.h"

#include "frame/GameManager.h"
#include "gui/GUIController.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(ScreenLoading) { t.Field("progressBar", &ScreenLoading::progressBar); }

void ScreenLoading::LeaveForMenu() {
    // Without a controller the page is skipped, but the menu scene is loaded all the same.
    if (GUIController::IsAwake() || platform::FindObjectOfType<GUIController>())
        GUIController::Instance()->showScreen<ScreenLoading>();
    platform::SceneManager::LoadScene(GameManager::MENU_SCENE_NAME);
}

float ScreenLoading::BarFill(float progress) {
    constexpr float kFirstFill = 0.08f;
    // Progress 0.5 gives 0.08 + 0.92 * 0.5 = 0.54; a negative value is clamped to 0 and gives
    // 0.08.
    return kFirstFill + (1 - kFirstFill) * std::clamp(progress, 0.0f, 1.0f);
}

void ScreenLoading::OnShow() {
    if (platform::Image* bar = progressBar.get()) bar->fillAmount = BarFill(0);
}

void ScreenLoading::Update() {
    platform::World* world = platform::World::CurrentOrNull();
    platform::Image* bar = progressBar.get();
    if (!world || !bar) return;
    // The bar only grows: a load that ends and another that begins do not send it back.
    bar->fillAmount = std::max(bar->fillAmount, BarFill(world->sceneLoadProgress()));
}

} // namespace Construction
