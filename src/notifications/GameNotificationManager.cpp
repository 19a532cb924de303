/*
 * Keeps the notification list in the enciphered store and answers queries about it. The class
 * holds no copy of the list: queries read the store anew, and changes write the whole list back
 * before they raise an event, so a handler that queries from inside the event finds the new state.
 * The only state kept here is the pair of events that the static methods share.
 */
#include "notifications/GameNotificationManager.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "backend/EncryptedSave.hpp"

namespace pirrowick {

namespace {

struct Events {
    engine::Event<> onNotificationUpdateCompleted;
    engine::Event<int> onNewNotificationCountChanged;
};

// The function-local static is built on first use, so subscribing during another file's static
// initialisation works whatever the order.
Events& events() {
    static Events e;
    return e;
}

// The stored list, or nothing when absent or unreadable (the store logs an unreadable one).
std::optional<NotificationsDataDTO> readStored() {
    return EncryptedSave::secureFetch<std::optional<NotificationsDataDTO>>(GameNotificationManager::kStoreKey);
}

// Wrapped in an optional so that the saved type is the same one `readStored` asks for.
void store(const NotificationsDataDTO& data) {
    EncryptedSave::secureSave(GameNotificationManager::kStoreKey, std::optional<NotificationsDataDTO>(data));
}

// The stored notifications; empty when nothing is stored.
std::vector<Notification> storedList() {
    std::optional<NotificationsDataDTO> stored = readStored();
    // A stored record without a `List` counts as empty here, although `GetNotificationsVersion`
    // still reports its `Version`.
    if (!stored || !stored->List) {
        return {};
    }
    return std::move(*stored->List);
}

// Larger ids come first, so 3, 7, 5 becomes 7, 5, 3. The sort is stable: entries with equal ids
// keep their stored order.
void newestFirst(std::vector<Notification>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Notification& a, const Notification& b) { return a.Id > b.Id; });
}

int unreadCount(const std::vector<Notification>& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Notification& n) { return !n.Seen; }));
}

} // namespace

int GameNotificationManager::GetNotificationsVersion() {
    const std::optional<NotificationsDataDTO> stored = readStored();
    return stored ? stored->Version : 0;
}

void GameNotificationManager::UpdateNotifications(NotificationsDataDTO newNotifications) {
    const std::optional<NotificationsDataDTO> stored = readStored();
    // Without a stored list there are no read marks to carry over, and the incoming `Seen` values
    // stand as they are.
    if (stored && stored->List && !stored->List->empty() && newNotifications.List) {
        for (Notification& fresh : *newNotifications.List) {
            const auto known = std::find_if(stored->List->begin(), stored->List->end(),
                                            [&fresh](const Notification& n) { return n.Id == fresh.Id; });
            if (known != stored->List->end()) {
                // The stored mark wins over the incoming one. With 5 stored as read and 5 and 6
                // arriving unread, 5 ends up read and 6 unread; a stored id that is not in the new
                // list disappears with its mark.
                fresh.Seen = known->Seen;
            }
        }
    }
    // Storing is unconditional: data without a `List` would replace the stored list and its marks,
    // so answers without one belong in `InitWithoutUpdate`.
    store(newNotifications);
    // The count event is not raised here; a listener that needs the new unread number has to call
    // `GetNewNotificationCount`.
    events().onNotificationUpdateCompleted.invoke();
}

void GameNotificationManager::InitWithoutUpdate() { events().onNotificationUpdateCompleted.invoke(); }

std::vector<Notification> GameNotificationManager::GetDisplayNotifications() {
    std::vector<Notification> all = storedList();
    std::vector<Notification> important;
    std::vector<Notification> normal;
    for (Notification& n : all) {
        if (n.isImportant()) {
            important.push_back(std::move(n));
        } else if (n.Type == Notification::kNormal) {
            normal.push_back(std::move(n));
        }
    }
    newestFirst(important);
    newestFirst(normal);
    // The groups are sorted separately and then joined, so a normal entry never precedes an
    // important one, however new it is: urgent 1, normal 9 and event 4 come out as 4, 1, 9.
    important.insert(important.end(), std::make_move_iterator(normal.begin()), std::make_move_iterator(normal.end()));
    return important;
}

std::vector<Notification> GameNotificationManager::GetImportantNotifications() {
    std::vector<Notification> all = storedList();
    std::vector<Notification> unread;
    for (Notification& n : all) {
        if (n.isImportant() && !n.Seen) {
            unread.push_back(std::move(n));
        }
    }
    newestFirst(unread);
    return unread;
}

int GameNotificationManager::GetNewNotificationCount() { return unreadCount(storedList()); }

void GameNotificationManager::MarkNotificationAsSeen(int notificationId) {
    if (notificationId < 0) {
        return;
    }
    std::optional<NotificationsDataDTO> stored = readStored();
    if (!stored || !stored->List || stored->List->empty()) {
        return;
    }
    // A reference into `stored`, not a copy, so the mark set through it below is part of what gets
    // saved.
    std::vector<Notification>& list = *stored->List;
    const auto found =
        std::find_if(list.begin(), list.end(), [notificationId](const Notification& n) { return n.Id == notificationId; });
    if (found == list.end()) {
        return;
    }
    found->Seen = true;
    store(*stored);
    // Counted from the list just edited, which saves a second read of the store: with three unread
    // and one of them marked, handlers receive 2.
    events().onNewNotificationCountChanged.invoke(unreadCount(list));
}

void GameNotificationManager::MarkAllNotificationsAsSeen() {
    std::optional<NotificationsDataDTO> stored = readStored();
    if (!stored || !stored->List) {
        return;
    }
    bool changed = false;
    for (Notification& n : *stored->List) {
        if (!n.Seen) {
            n.Seen = true;
            changed = true;
        }
    }
    // When everything was read already, both the write and the event are skipped.
    if (!changed) {
        return;
    }
    store(*stored);
    // No count is needed, since the loop has left every entry read.
    events().onNewNotificationCountChanged.invoke(0);
}

// The handler stays registered until its token is removed or `resetRunState` runs, so an object
// captured by it must unsubscribe before it is destroyed.
engine::EventToken GameNotificationManager::addOnNotificationUpdateCompleted(UpdateHandler handler) {
    return events().onNotificationUpdateCompleted.add(std::move(handler));
}

void GameNotificationManager::removeOnNotificationUpdateCompleted(engine::EventToken token) {
    events().onNotificationUpdateCompleted.remove(token);
}

engine::EventToken GameNotificationManager::addOnNewNotificationCountChanged(CountHandler handler) {
    return events().onNewNotificationCountChanged.add(std::move(handler));
}

void GameNotificationManager::removeOnNewNotificationCountChanged(engine::EventToken token) {
    events().onNewNotificationCountChanged.remove(token);
}

void GameNotificationManager::resetRunState() {
    events().onNotificationUpdateCompleted.clear();
    events().onNewNotificationCountChanged.clear();
}

} // namespace pirrowick
