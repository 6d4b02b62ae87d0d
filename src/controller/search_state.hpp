#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/shared.hpp"

namespace zr {

// The automatic search: where it stands, what it found for the result slots, and its thread.
//   AATCP                     the address being probed
//   IP變數                    that address's host number
//   ipCK_2                    the /24 prefix searched, up to its third dot
//   ipCK_3                    the alternative search's host text, logged when it succeeds
//   進入自動連線              a search runs: the screen shows the turning gear and takes no input
//   自動連線操作開關          the search's switch; off, the thread ends
//   自動連線顯示文字執行      the screen shows "Loading IP: " and the address being probed
//   掃描開關                  1 while a found host is examined or the third slot waits; no probe
//   toggle_Auto_ip            devices found so far
//   toggle_button_IP_string_  the address the thread hands to the next slot
//   toggle_button_IPn_bool    slot n has an address for the main thread to publish
//   toggle_button_IPn_save0n  a decrement of the stored address n is due (nothing sets them)
//   tSD3                      the search thread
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

  Shared<std::string> AATCP{lock_, ""};
  Shared<int> IP變數{lock_};
  std::string ipCK_2;
  std::string ipCK_3 = "0";
  Shared<bool> 進入自動連線{lock_};
  Shared<bool> 自動連線操作開關{lock_, true};
  Shared<bool> 自動連線顯示文字執行{lock_};
  Shared<int> 掃描開關{lock_};
  Shared<int> toggle_Auto_ip{lock_};
  Shared<std::string> toggle_button_IP_string_{lock_, ""};
  // Cleared from the start: set, they would wipe the saved slots and drop the first link.
  Shared<bool> toggle_button_IP1_bool{lock_};
  Shared<bool> toggle_button_IP2_bool{lock_};
  Shared<bool> toggle_button_IP3_bool{lock_};
  bool toggle_button_IP1_save01 = false;
  bool toggle_button_IP2_save02 = false;
  bool toggle_button_IP3_save03 = false;
  std::thread tSD3;

 private:
  // Turns the switch off once the step under way has written its results.
  void turnOff();

  std::mutex resultsLock_;
  std::atomic<bool> ended_ = false;
};

}  // namespace zr
