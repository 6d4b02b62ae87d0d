#pragma once

#include <deque>
#include <string>
#include <string_view>

// What the user is told when something they did failed: a short text in their words, one at a
// time, while the debug log keeps the failure as it was.
namespace zr {

// The notice for `failure`, the message a user's press or edit of `operation` failed with.
std::string noticeFor(std::string_view operation, std::string_view failure);

// The notices waiting to be read, the first of them shown. A notice that repeats one shown or
// waiting is merged into it and counted, so a burst of the same failure shows once.
class NoticeQueue {
 public:
  struct Notice {
    std::string text;
    int count = 1;
  };

  // Adds `text`; true when the shown notice changed (a new one, or its count).
  bool add(std::string text);
  // Ends the shown notice, so the next one shows; true when there was one.
  bool dismiss();
  // The shown notice, null when there is none.
  const Notice* shown() const { return notices_.empty() ? nullptr : &notices_.front(); }

  // At most this many wait behind the shown one; the oldest waiting gives way.
  static constexpr std::size_t kWaiting = 3;

 private:
  std::deque<Notice> notices_;
};

}  // namespace zr
