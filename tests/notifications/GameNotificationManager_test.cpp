/*
 * Exercises the notification manager through its static functions, on top of a store fixture that
 * supplies the preferences it saves to. Tests feed it versioned lists as the back-end would, mark
 * entries as read, and then check the display order, the unread count, the stored text and the
 * events raised. The fixture registers a handler for each of the two events, so `updates` counts
 * list refreshes and `counts` keeps the reported unread totals in order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "backend/EncryptedSave.hpp"
#include "economy/StoreFixture.hpp"
#include "notifications/GameNotificationManager.hpp"
#include "platform/Log.hpp"

namespace pirrowick {
namespace {

using engine::DateTime;

// The day follows from the id: 7 gives 8 February and 27 gives the 28th, while 28 wraps round to
// the 1st. For ids up to 27 a higher id is therefore newer, which the expected orders below rely
// on.
Notification note(int id, int type, bool seen = false) {
    Notification n;
    n.Id = id;
    n.Type = type;
    n.Seen = seen;
    n.Title = "Title " + std::to_string(id);
    n.Message = "Body";
    n.CreatedAt = DateTime::fromParts(2024, 2, id % 28 + 1);
    return n;
}

NotificationsDataDTO list(int version, std::vector<Notification> items) {
    NotificationsDataDTO d;
    d.Version = version;
    d.List = std::move(items);
    return d;
}

// Reduces a list to its ids, so that one comparison checks both which notes are present and their
// order.
std::vector<int> ids(const std::vector<Notification>& notes) {
    std::vector<int> out;
    for (const Notification& n : notes) {
        out.push_back(n.Id);
    }
    return out;
}

// The manager is reached through static functions, so its state would carry over from one test to
// the next; it is reset both before and after each test.
class GameNotificationManagerTest : public testing::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        GameNotificationManager::resetRunState();
        GameNotificationManager::addOnNotificationUpdateCompleted([this] { ++updates; });
        GameNotificationManager::addOnNewNotificationCountChanged([this](int count) { counts.push_back(count); });
    }
    // The reset comes before the base class tears down, in the reverse order of `SetUp`.
    void TearDown() override {
        GameNotificationManager::resetRunState();
        StoreFixture::TearDown();
    }

    int updates = 0;
    std::vector<int> counts;
};

// Marking with nothing stored must neither raise an event nor create the stored entry.
TEST_F(GameNotificationManagerTest, NothingStoredMeansVersionZeroAndEmptyLists) {
    EXPECT_EQ(GameNotificationManager::GetNotificationsVersion(), 0);
    EXPECT_TRUE(GameNotificationManager::GetDisplayNotifications().empty());
    EXPECT_TRUE(GameNotificationManager::GetImportantNotifications().empty());
    EXPECT_EQ(GameNotificationManager::GetNewNotificationCount(), 0);
    GameNotificationManager::MarkNotificationAsSeen(1);
    GameNotificationManager::MarkAllNotificationsAsSeen();
    EXPECT_TRUE(counts.empty());
    EXPECT_FALSE(EncryptedSave::hasKey("saved_notifications"));
}

// Read marks are carried over by id when a new list replaces the old one. Note 7 was read locally,
// so it stays read although the second list sends it as unread; note 8 is missing from that list
// and disappears.
TEST_F(GameNotificationManagerTest, ANewListKeepsReadMarksOfKnownIds) {
    GameNotificationManager::UpdateNotifications(list(4, {note(7, 0), note(8, 1)}));
    GameNotificationManager::MarkNotificationAsSeen(7);
    EXPECT_EQ(updates, 1);

    // the back-end's own read mark is overwritten for known ids
    GameNotificationManager::UpdateNotifications(list(5, {note(9, 0, true), note(7, 0, false)}));
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(GameNotificationManager::GetNotificationsVersion(), 5);
    const auto shown = GameNotificationManager::GetDisplayNotifications();
    ASSERT_EQ(ids(shown), (std::vector<int>{9, 7}));
    EXPECT_TRUE(shown[0].Seen) << "new ids keep what the back-end sent";
    EXPECT_TRUE(shown[1].Seen) << "7 was read before";
    EXPECT_EQ(raw("saved_notifications").find("Title"), std::string::npos) << "kept enciphered";

    // Note 9 is dropped and 7 is still read, so only the new note 10 counts as unread.
    GameNotificationManager::UpdateNotifications(list(6, {note(7, 0), note(10, 2)}));
    EXPECT_EQ(ids(GameNotificationManager::GetDisplayNotifications()), (std::vector<int>{10, 7}));
    EXPECT_EQ(GameNotificationManager::GetNewNotificationCount(), 1);
}

// Types 1 and 2 come first, newest first, giving 6, 4, 2; type 0 follows with 5, 1. Note 3 has
// type 5 and is not shown, but it still counts: 1 to 5 are unread and 6 is read, which makes 5.
// The important list also leaves out 6, because it holds unread notes only.
TEST_F(GameNotificationManagerTest, DisplayOrderImportantFirstOtherTypesCountedButHidden) {
    GameNotificationManager::UpdateNotifications(
        list(1, {note(1, 0), note(2, 1), note(3, 5), note(4, 2), note(5, 0), note(6, 1, true)}));
    EXPECT_EQ(ids(GameNotificationManager::GetDisplayNotifications()), (std::vector<int>{6, 4, 2, 5, 1}));
    EXPECT_EQ(ids(GameNotificationManager::GetImportantNotifications()), (std::vector<int>{4, 2}));
    EXPECT_EQ(GameNotificationManager::GetNewNotificationCount(), 5);
}

TEST_F(GameNotificationManagerTest, MarkingOneRaisesTheNewCountEvenWhenAlreadyRead) {
    GameNotificationManager::UpdateNotifications(list(1, {note(1, 1), note(2, 0), note(2, 2)}));
    // Ids that are not in the list raise no event.
    GameNotificationManager::MarkNotificationAsSeen(-1);
    GameNotificationManager::MarkNotificationAsSeen(42);
    EXPECT_TRUE(counts.empty());

    // Of three unread notes, the first with id 2 (type 0) becomes read, leaving 2. The second call
    // finds that same note again, so the total stays 2 but is reported once more. The other note
    // with id 2 (type 2) remains unread and therefore still appears as important.
    GameNotificationManager::MarkNotificationAsSeen(2); // the first with that id only
    GameNotificationManager::MarkNotificationAsSeen(2);
    EXPECT_EQ(counts, (std::vector<int>{2, 2}));
    EXPECT_EQ(ids(GameNotificationManager::GetImportantNotifications()), (std::vector<int>{2, 1}));
}

// Unlike marking a single note, marking all is silent when nothing is unread: the second call adds
// no event and leaves the stored text as it was.
TEST_F(GameNotificationManagerTest, MarkAllStoresAndRaisesOnlyWhenSomethingChanged) {
    GameNotificationManager::UpdateNotifications(list(1, {note(1, 0), note(2, 1)}));
    GameNotificationManager::MarkAllNotificationsAsSeen();
    EXPECT_EQ(counts, (std::vector<int>{0}));
    EXPECT_EQ(GameNotificationManager::GetNewNotificationCount(), 0);

    const std::string stored = raw("saved_notifications");
    GameNotificationManager::MarkAllNotificationsAsSeen();
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_EQ(raw("saved_notifications"), stored) << "nothing rewritten";
}

// The first update event comes from storing the list and the second from `InitWithoutUpdate`,
// which leaves the stored text untouched.
TEST_F(GameNotificationManagerTest, AnAnswerWithoutAListOnlyRefreshesTheScreens) {
    GameNotificationManager::UpdateNotifications(list(3, {note(1, 0)}));
    const std::string stored = raw("saved_notifications");
    GameNotificationManager::InitWithoutUpdate();
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(raw("saved_notifications"), stored);
}

TEST_F(GameNotificationManagerTest, AListWithoutItemsIsKeptAndShowsNothing) {
    GameNotificationManager::UpdateNotifications(list(1, {note(1, 0)}));
    // The list member is left unset, which is different from an empty list. Version 2 still
    // replaces the earlier one, and the old note is gone.
    NotificationsDataDTO noItems;
    noItems.Version = 2;
    GameNotificationManager::UpdateNotifications(noItems);
    EXPECT_EQ(GameNotificationManager::GetNotificationsVersion(), 2);
    EXPECT_TRUE(GameNotificationManager::GetDisplayNotifications().empty());
    GameNotificationManager::MarkAllNotificationsAsSeen();
    EXPECT_TRUE(counts.empty());
}

// Text that cannot be read behaves like an empty store, with version 0 and no unread notes, rather
// than throwing. The next list then overwrites it.
TEST_F(GameNotificationManagerTest, AnUnreadableStoreIsReplacedByTheNextList) {
    engine::LogCapture capture(true);
    prefs.setString("saved_notifications", "damaged");
    EXPECT_EQ(GameNotificationManager::GetNotificationsVersion(), 0);
    EXPECT_EQ(GameNotificationManager::GetNewNotificationCount(), 0);
    GameNotificationManager::UpdateNotifications(list(2, {note(1, 1)}));
    EXPECT_EQ(GameNotificationManager::GetNotificationsVersion(), 2);
    EXPECT_EQ(GameNotificationManager::GetNewNotificationCount(), 1);
}

// The exception reaches whoever raised the event. The fixture's own handler was added earlier and
// has already run by then, so `updates` is 1.
TEST_F(GameNotificationManagerTest, AHandlerThatRaisesLeavesTheEventsWorking) {
    const engine::EventToken failing =
        GameNotificationManager::addOnNotificationUpdateCompleted([] { throw std::runtime_error("screen gone"); });
    EXPECT_THROW(GameNotificationManager::InitWithoutUpdate(), std::runtime_error);
    EXPECT_EQ(updates, 1);

    // Removal goes by the token from registration, so the fixture's handler stays and counts the
    // next raise as its second.
    GameNotificationManager::removeOnNotificationUpdateCompleted(failing);
    int later = 0;
    GameNotificationManager::addOnNotificationUpdateCompleted([&] { ++later; });
    GameNotificationManager::InitWithoutUpdate();
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(later, 1) << "a handler added after the failed raise hears the next one";
}

// Input keys start with a small letter while written keys start with a capital, so reading has to
// accept the former. The unknown "extra" key is ignored, the absent read mark becomes false, and
// an unset list is written as null.
TEST_F(GameNotificationManagerTest, RecordsReadTheBackEndsJson) {
    const auto d = engine::Json::deserialize<NotificationsDataDTO>(
        "{\"version\":3,\"list\":[{\"id\":5,\"type\":1,\"title\":\"Hi\",\"message\":\"There\","
        "\"createdAt\":\"2024-03-01T10:00:00Z\",\"extra\":true}]}");
    EXPECT_EQ(d.Version, 3);
    ASSERT_EQ(d.List->size(), 1u);
    EXPECT_EQ((*d.List)[0].Title, "Hi");
    EXPECT_FALSE((*d.List)[0].Seen);
    EXPECT_EQ((*d.List)[0].CreatedAt, DateTime::fromParts(2024, 3, 1, 10, 0, 0));
    EXPECT_EQ(engine::Json::serialize(NotificationsDataDTO{}), "{\"Version\":0,\"List\":null}");
}

} // namespace
} // namespace pirrowick
