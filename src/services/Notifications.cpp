/*
 * Schedules local reminders by configuring notification components. NotificationNotifier clears
 * the old schedule at Start, then makes template copies and sets the delay and message on the
 * notification each copy's ZQ_Notifications refers to. ZQ_Notifications can also be used directly,
 * to change a notification's fields and send it.
 */
#include "services/Notifications.h"

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"
#include "services/LocalizationService.h"

namespace Construction {

GW_REFLECT(ZQ_Notifications) { t.Field("notification", &ZQ_Notifications::notification); }

GW_REFLECT(NotificationNotifier) { t.Field("notiTemplate", &NotificationNotifier::notiTemplate); }

void ZQ_Notifications::Awake() {
    // A notification already assigned is kept; the component on the same object is only the
    // fallback.
    if (!notification) notification = GetComponent<platform::LocalNotification>();
}

void ZQ_Notifications::SetDelay(int seconds) {
    if (platform::LocalNotification* n = notification.get()) n->delay = seconds;
}

void ZQ_Notifications::SendNotification(const std::string& title, const std::string& message,
                                        int delay) {
    platform::LocalNotification* n = notification.get();
    if (!n) return;
    n->sendOnStart = true;
    if (!title.empty()) n->title = title;
    if (!message.empty()) n->message = message;
    if (delay != 0) n->delay = delay;
    n->Send();
}

void ZQ_Notifications::SendNotification() {
    if (platform::LocalNotification* n = notification.get()) n->Send();
}

void NotificationNotifier::Start() {
    // Cancelling comes before the preference check, so switching reminders off also removes those
    // scheduled earlier.
    platform::LocalNotification::CancelAll();
    if (platform::PlayerPrefs::GetInt(kRemindersPreference, 1) == 0) {
        platform::Log::Info("Reminders are switched off: none is scheduled");
        return;
    }
    std::string error;
    platform::Template* source = platform::Resources::LoadTemplate(notiTemplate, &error);
    if (!source) {
        platform::Log::Error("Reminders: the template " + notiTemplate + " cannot be read (" +
                             error + ")");
        return;
    }
    const int count = platform::Application::isDebugBuild() ? DEBUG_MAX_PUSH_COUNT : MAX_PUSH_COUNT;
    const std::string message =
        ZQ::Localization::LocalizationService::Instance()->GetTextByKey("push.1");
    for (int k = 0; k < count; ++k) {
        platform::GameObject* copy = platform::Instantiate(*source, transform());
        auto* reminder = copy->GetComponentInChildren<ZQ_Notifications>();
        platform::LocalNotification* n = reminder ? reminder->notification.get() : nullptr;
        if (!n) {
            platform::Log::Error("Reminders: the template " + notiTemplate +
                                 " has no ZQ_Notifications with a notification");
            // The incomplete copy is removed and the loop ends, since further copies would come
            // from the same template.
            platform::Destroy(copy);
            return;
        }
        // Delays count from now: k = 0 gives 43200 s (12 hours), k = 1 gives 129600 s (36 hours),
        // and k = 9 gives 820800 s (228 hours).
        reminder->SetDelay(SECONDS_IN_DAY + k * 86400);
        // The loop does not call Send; it leaves sending to the component through this flag.
        n->sendOnStart = true;
        n->message = message;
    }
}

} // namespace Construction
