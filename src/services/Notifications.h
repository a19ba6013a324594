#pragma once

#include "platform/core/Behaviour.h"
#include "platform/services/Reminders.h"

#include <string>

namespace Construction {

/// A reminder of the scene: it sets up the notification component beside it and sends it.
class ZQ_Notifications : public platform::Behaviour {
    GW_OBJECT(ZQ_Notifications, platform::Behaviour)
public:
    platform::Ref<platform::LocalNotification> notification;

    void Awake() override;
    /// Sets the notification's delay (seconds).
    void SetDelay(int seconds);
    /// Sends on start, replacing the title, the message and the delay where they are given
    /// (not empty, not 0), and sends at once.
    void SendNotification(const std::string& title, const std::string& message, int delay);
    void SendNotification();
};

/// Rebuilds the reminder schedule at every start of the game: cancels every reminder the
/// game has scheduled, then, unless the player switched reminders off, schedules 10 (2 in a
/// debug build) copies of its template, 12 hours from now and then a day apart, each with
/// the text of "push.1".
class NotificationNotifier : public platform::Behaviour {
    GW_OBJECT(NotificationNotifier, platform::Behaviour)
public:
    static constexpr int SECONDS_IN_DAY = 43200;
    static constexpr int SECONDS_IN_DAY_DEBUG = 43200;
    static constexpr int MAX_PUSH_COUNT = 10;
    static constexpr int DEBUG_MAX_PUSH_COUNT = 2;
    /// The preference that switches reminders off (0) or on (1, the default).
    static inline const std::string kRemindersPreference = "reminders.enabled";

    /// Template path of a reminder: an object with a ZQ_Notifications and its notification.
    std::string notiTemplate = "templates/services/reminder.json";

    void Start() override;
};

} // namespace Construction
