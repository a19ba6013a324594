/*
 * Shows the loading page, then requests the menu scene.
 */
#include "ui/ScreenLoading.h"

#include "frame/GameManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "ui/GUIController.h"

namespace Construction {

GW_REFLECT(ScreenLoading) {}

void ScreenLoading::LeaveForMenu() {
    // Without a controller the page is skipped, but the menu is still loaded.
    if (GUIController::IsAwake() || platform::FindObjectOfType<GUIController>())
        GUIController::Instance()->showScreen<ScreenLoading>();
    platform::SceneManager::LoadScene(GameManager::MENU_SCENE_NAME);
}

} // namespace Construction
