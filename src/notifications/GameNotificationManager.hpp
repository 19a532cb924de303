#pragma once

#include <functional>
#include <vector>

#include "notifications/Notification.hpp"
#include "notifications/NotificationsDataDTO.hpp"
#include "platform/Event.hpp"

namespace pirrowick {

/// The static store of the back-end's notification list on the device: the version it holds, the
/// list merged with the player's read marks, and the answers the notification screens need.
///
/// The list is kept enciphered under "saved_notifications"; nothing else is kept. A stored list
/// that cannot be read is logged and taken as nothing stored (the next list from the
/// back-end replaces it). Main thread only.
class GameNotificationManager final {
public:
    using UpdateHandler = std::function<void()>;
    using CountHandler = std::function<void(int)>;

    GameNotificationManager() = delete;

    /// The stored list's `Version`, or 0 when nothing is stored.
    static int GetNotificationsVersion();
    /// Keeps `newNotifications` in place of the stored list, carrying the read marks over to the
    /// notifications whose `Id` is already known, then raises `OnNotificationUpdateCompleted`.
    static void UpdateNotifications(NotificationsDataDTO newNotifications);
    /// For an answer without a list, or a failed one: raises `OnNotificationUpdateCompleted` only.
    static void InitWithoutUpdate();

    /// The important notifications (urgent, event), newest `Id` first, then the normal ones, newest
    /// first; other types are left out.
    static std::vector<Notification> GetDisplayNotifications();
    /// The unread important notifications, newest `Id` first.
    static std::vector<Notification> GetImportantNotifications();
    /// The unread notifications of any type.
    static int GetNewNotificationCount();
    /// Marks the first notification with `notificationId` read, stores the list and raises
    /// `OnNewNotificationCountChanged` (also when it was read already). Unknown or negative ids,
    /// and an empty store, change nothing.
    static void MarkNotificationAsSeen(int notificationId);
    /// Marks every notification read; only when one changed, stores and raises
    /// `OnNewNotificationCountChanged` with 0.
    static void MarkAllNotificationsAsSeen();

    /// Raised once per back-end answer, with or without a new list, after the list is stored.
    static engine::EventToken addOnNotificationUpdateCompleted(UpdateHandler handler);
    static void removeOnNotificationUpdateCompleted(engine::EventToken token);
    /// Raised when read marks change, with the new number of unread notifications.
    static engine::EventToken addOnNewNotificationCountChanged(CountHandler handler);
    static void removeOnNewNotificationCountChanged(engine::EventToken token);

    /// Drops every subscriber; the stored list is left alone. For tests, between cases.
    static void resetRunState();

    static constexpr const char* kStoreKey = "saved_notifications";
};

} // namespace pirrowick
