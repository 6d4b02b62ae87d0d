#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/shared.hpp"

namespace zr {

// The automatic search: where it stands, what it found for the result slots, and its thread.
// X(type, name, starting value, what it is).
// clang-format off
#define ZR_SEARCH_FIELDS(X) \
  X(Shared<std::string>, AATCP, "", "the address being probed") \
  X(Shared<int>, IP變數, 0, "that address's host number") \
  X(std::string, ipCK_2, "", "the /24 prefix searched, up to its third dot") \
  X(std::string, ipCK_3, "0", "the alternative search's host text, logged when it succeeds") \
  X(Shared<bool>, 進入自動連線, false, "a search runs: the turning gear shows, no input is taken") \
  X(Shared<bool>, 自動連線操作開關, true, "the search's switch; off, the thread ends") \
  X(Shared<bool>, 自動連線顯示文字執行, false, "the screen shows \"Loading IP: \" and the probed address") \
  X(Shared<int>, 掃描開關, 0, "1 while a found host is examined or the third slot waits; no probe") \
  X(Shared<int>, toggle_Auto_ip, 0, "devices found so far") \
  X(Shared<std::string>, toggle_button_IP_string_, "", "the address handed to the next slot") \
  /* Cleared from the start: set, they would wipe the saved slots and drop the first link. */ \
  X(Shared<bool>, toggle_button_IP1_bool, false, "slot 1 has an address to publish") \
  X(Shared<bool>, toggle_button_IP2_bool, false, "slot 2 has an address to publish") \
  X(Shared<bool>, toggle_button_IP3_bool, false, "slot 3 has an address to publish") \
  X(bool, toggle_button_IP1_save01, false, "a decrement of stored address 1 is due (nothing sets it)") \
  X(bool, toggle_button_IP2_save02, false, "a decrement of stored address 2 is due (nothing sets it)") \
  X(bool, toggle_button_IP3_save03, false, "a decrement of stored address 3 is due (nothing sets it)") \
  X(std::thread, tSD3, std::thread(), "the search thread")
// clang-format on

class SearchState {
  // First: every field below is tied to it.
  std::mutex& lock_;

 public:
  explicit SearchState(std::mutex& stateLock) : lock_(stateLock) {}

  // Starts the search thread; the one before has been ended.
  void start(std::function<void()> body);
  // Carries out a step's results unless the search was stopped; a stop waits for them.
  bool results(const std::function<void()>& apply);
  // Holds the thread's results off, for a stop from the main thread.
  std::unique_lock<std::mutex> holdResults() { return std::unique_lock(resultsLock_); }
  // The thread's last step: it ends now, and waits to be joined.
  void threadEnds() { ended_ = true; }
  // Ends the thread from outside and leaves the next search a clean start.
  void stop();
  // Joins a thread that has ended by itself.
  void reap();
  // Ends the thread when the screen is left; on the thread itself it is let go instead.
  void end();
  // A thread has ended by itself and waits to be joined.
  bool endedUnjoined() const { return tSD3.joinable() && ended_; }
  // Slot flags the main thread has yet to publish.
  bool slotsPending() const;

#define ZR_SEARCH_FIELD(type, name, initial, gloss) type name = startingValue<type>(lock_, initial);
  ZR_SEARCH_FIELDS(ZR_SEARCH_FIELD)
#undef ZR_SEARCH_FIELD

 private:
  // Turns the switch off once the step under way has written its results.
  void turnOff();

  std::mutex resultsLock_;
  std::atomic<bool> ended_ = false;
};

}  // namespace zr
