/*
 * Checks how a failed operation becomes the text a user reads, and how such texts wait their turn
 * on the screen. noticeFor is compared with a table of operations and failures, then given a text
 * too long to show whole. NoticeQueue is filled and then drained from the front, which shows the
 * order of the notices and the count merged into each.
 */
#include "scenes/action_notices.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zr {
namespace {

// The operation counts as well as the failure: the same full disk reads "Could not save the name"
// for min_bt_3 but "Could not save" for 連線存取.modifyDATA_IPname01.
struct NoticeCase {
  const char* operation;
  const char* failure;
  const char* notice;
};

// Failures as the core reports them, and what the user reads.
const NoticeCase kNotices[] = {
    {"POWER_BUTTON_CK", "no link to the device", "Not sent: no connection to the amplifier"},
    {"Write_V0_CK", "cannot write to a closed link", "Not sent: no connection to the amplifier"},
    {"Manually", "link to 127.0.0.9:8080 is closed", "Not sent: no connection to the amplifier"},
    {"min_bt_3", "settings store /home/u/s.db: database or disk is full",
     "Could not save the name: the disk is full"},
    {"source2_CK", "settings store /home/u/s.db: database or disk is full",
     "Could not save the name: the disk is full"},
    {"連線存取.modifyDATA_IPname01", "settings store /home/u/s.db: database or disk is full",
     "Could not save: the disk is full"},
    {"修改名稱.IP_NAME2", "settings store /home/u/s.db: attempt to write a readonly database",
     "Could not save the name: attempt to write a readonly database"},
    {"source2_1_CK", "cannot write to a closed link", "Not sent: no connection to the amplifier"},
    {"修改名稱.更新IP名稱", "no connected device to name units of: Check IP location!",
     "Could not save the name: no amplifier connected"},
    {"Mute_control", "Button_MUTE takes no input now", "Not available now"},
    {"Slider1", "Slider1 is disabled", "Not available now"},
    {"Mute_control", "Not connected to the amplifier", "Not connected to the amplifier"},
    {"Slider1", "Not sent: the zone changed during the drag",
     "Not sent: the zone changed during the drag"},
    {"b3_button", "not a decimal integer: \"x\"",
     "Could not do that: not a decimal integer: \"x\""},
};

TEST(ActionNotices, EachFailureIsToldInTheUsersWords) {
  for (const auto& t : kNotices) {
    SCOPED_TRACE(std::string(t.operation) + " / " + t.failure);
    EXPECT_EQ(noticeFor(t.operation, t.failure), t.notice);
  }
}

TEST(ActionNotices, ALongFailureIsCutBetweenCharacters) {
  // 100 ASCII bytes and ten three-byte characters make 130 bytes before any prefix, so the limit
  // of 120 forces a cut.
  const std::string failure(60, 'x');
  const std::string told = noticeFor("op", failure + std::string(40, 'y') + "名稱名稱名稱名稱名稱");
  EXPECT_LE(told.size(), 120u);
  EXPECT_TRUE(told.ends_with("..."));
  // Whole characters only: what is left is still UTF-8 that ends before the dots.
  const std::string kept = told.substr(0, told.size() - 3);
  // A cut inside a three-byte character would leave a partial sequence, which matches none of
  // these endings.
  EXPECT_TRUE(kept.ends_with("y") || kept.ends_with("名") || kept.ends_with("稱")) << kept;
}

// Empties the queue as it reads: text and count are copied before dismiss() moves on to the next
// notice.
std::vector<std::pair<std::string, int>> all(NoticeQueue& queue) {
  std::vector<std::pair<std::string, int>> shown;
  for (; queue.shown(); queue.dismiss())
    shown.emplace_back(queue.shown()->text, queue.shown()->count);
  return shown;
}

TEST(NoticeQueue, OneShowsAtATimeAndRepeatsAreMergedIntoTheirNotice) {
  NoticeQueue queue;
  EXPECT_EQ(queue.shown(), nullptr);
  EXPECT_TRUE(queue.add("A"));
  EXPECT_TRUE(queue.add("A"));   // the shown count changed
  EXPECT_FALSE(queue.add("B"));  // waits
  EXPECT_FALSE(queue.add("B"));
  // A repeat of the shown text merges even while B waits, so A ends at 3 and B at 2.
  EXPECT_TRUE(queue.add("A"));
  EXPECT_EQ(all(queue), (std::vector<std::pair<std::string, int>>{{"A", 3}, {"B", 2}}));
  EXPECT_FALSE(queue.dismiss());
}

TEST(NoticeQueue, TheOldestWaitingGivesWayAndTheShownOneStays) {
  NoticeQueue queue;
  // The fifth text is one too many for one shown and three waiting, so w1 is dropped when w4
  // arrives.
  for (const char* text : {"shown", "w1", "w2", "w3", "w4"}) queue.add(text);
  EXPECT_EQ(all(queue), (std::vector<std::pair<std::string, int>>{
                            {"shown", 1}, {"w2", 1}, {"w3", 1}, {"w4", 1}}));
}

}  // namespace
}  // namespace zr
