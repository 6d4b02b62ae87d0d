/*
 * Runs the search thread from start to join. Results are applied and the switch is turned off
 * under one lock, so after turnOff no step can apply results.
 */
#include "controller/search_state.hpp"

#include <utility>

namespace zr {

void SearchState::start(std::function<void()> body) {
  ended_ = false;
  // Assigning over a thread that is still joinable would terminate the program.
  tSD3 = std::thread(std::move(body));
}

bool SearchState::results(const std::function<void()>& apply) {
  std::lock_guard lock(resultsLock_);
  if (!自動連線操作開關.get()) return false;
  apply();
  return true;
}

void SearchState::turnOff() {
  std::lock_guard lock(resultsLock_);
  自動連線操作開關.set(false);
}

void SearchState::stop() {
  if (!tSD3.joinable()) return;
  turnOff();
  // turnOff has released the lock by now; holding it here would deadlock with a thread waiting in
  // results.
  tSD3.join();
  掃描開關.set(0);
  toggle_Auto_ip.set(0);
}

void SearchState::reap() {
  if (endedUnjoined()) tSD3.join();
}

void SearchState::end() {
  if (!tSD3.joinable()) return;
  turnOff();
  // The last owner may be that thread itself, ending a controller nobody left.
  if (tSD3.get_id() == std::this_thread::get_id())
    tSD3.detach();
  else
    tSD3.join();
}

bool SearchState::slotsPending() const {
  return toggle_button_IP1_bool.get() || toggle_button_IP2_bool.get() ||
         toggle_button_IP3_bool.get();
}

}  // namespace zr
