#include "scenes/action_notices.hpp"

#include <algorithm>
#include <array>

namespace zr {

namespace {

bool has(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Operations that keep a name the user typed; "sourceN_CK" does, "sourceN_1_CK" picks a source.
bool savesAName(std::string_view operation) {
  constexpr std::array<std::string_view, 5> kNames = {"min_bt_", "更新IP名稱", "IP_NAME",
                                                      "修正名稱", "modifyDATA_name"};
  if (operation.starts_with("source") && operation.ends_with("_CK"))
    return !operation.ends_with("_1_CK");
  return std::any_of(kNames.begin(), kNames.end(),
                     [&](std::string_view name) { return has(operation, name); });
}

// What is left of a message once the places it names are cut off.
std::string_view reason(std::string_view failure) {
  const auto colon = failure.rfind(": ");
  return colon == std::string_view::npos ? failure : failure.substr(colon + 2);
}

constexpr std::size_t kLongest = 120;

}  // namespace

std::string noticeFor(std::string_view operation, std::string_view failure) {
  // Already in the user's words: a control that cannot act while the amplifier is away, or a
  // level that was not sent.
  if (failure.starts_with("Not connected") || failure.starts_with("Not sent"))
    return std::string(failure);
  if (has(failure, " is disabled") || has(failure, " takes no input now"))
    return "Not available now";
  if (has(failure, "link") || has(failure, "Connection timeout"))
    return "Not sent: no connection to the amplifier";
  if (has(failure, "settings store") || has(failure, "disk is full")) {
    const std::string what =
        savesAName(operation) ? "Could not save the name: " : "Could not save: ";
    return what +
           (has(failure, "disk is full") ? "the disk is full" : std::string(reason(failure)));
  }
  if (has(failure, "no connected device")) return "Could not save the name: no amplifier connected";
  std::string text = "Could not do that: " + std::string(failure);
  if (text.size() <= kLongest) return text;
  // Cut between characters, never inside one.
  std::size_t end = kLongest - 3;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

bool NoticeQueue::add(std::string text) {
  const auto same = std::find_if(notices_.begin(), notices_.end(),
                                 [&](const Notice& n) { return n.text == text; });
  if (same != notices_.end()) {
    ++same->count;
    return same == notices_.begin();
  }
  if (notices_.size() > kWaiting) notices_.erase(notices_.begin() + 1);
  notices_.push_back({std::move(text)});
  return notices_.size() == 1;
}

bool NoticeQueue::dismiss() {
  if (notices_.empty()) return false;
  notices_.pop_front();
  return true;
}

}  // namespace zr
