#include "controller/control_v1.hpp"
#include "protocol/commands.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {

constexpr double kManualProbeTimeout = 0.3;
constexpr const char* kCheckAddress = "Check IP location!";
constexpr const char* kSuccess = "Success ";

}  // namespace

// One connection attempt, on the main thread; it waits there for the device's answer.
struct control_v1::ManualAttempt {
  // 1 to 3: that result slot's address. 0: the typed address, or for a saved connection the
  // address its store has put in `IP_CK`.
  int slot = 0;
  // A saved connection: nothing is closed first, the queries are not logged, and the result is
  // shown on the saved-connections sheet too.
  bool saved = false;
};

void control_v1::Manually_IP01() { connectManually({.slot = 1}); }
void control_v1::Manually_IP02() { connectManually({.slot = 2}); }
void control_v1::Manually_IP03() { connectManually({.slot = 3}); }
void control_v1::Manually() { connectManually({}); }
void control_v1::Manually_01() { connectManually({.saved = true}); }

void control_v1::connectManually(const ManualAttempt& attempt) {
  stopReconnecting();
  Store& store = services_.store;
  const bool slot = attempt.slot != 0;
  const std::string shownKey = slot ? settings::slotKey(attempt.slot) : settings::kATIP;
  const auto remembered = [&] { return store.read(shownKey, settings::kDefaultAddress); };

  if (attempt.saved) {
    log("Close");
  } else {
    if (!slot) IP_CK.set(Manually_Text.text());
    closeSequence();
  }
  if (slot) {
    IP_CK.set(remembered());
    log(attempt.slot == 1 ? "Manually_IP01=" + IP_CK.get() : "Close");
  }
  const std::string address = IP_CK.get();
  if (!probeAddress(address, kManualProbeTimeout)) {
    manualFailure(attempt);
    return;
  }
  if (attempt.slot == 1) log("進入=Manually_IP01" + address);
  if (isConnect.get()) {
    if (attempt.slot == 1) log("Manually_IP01 已連線");
    mobileIP1.setText(remembered());
    return;
  }

  Tcp_ck.set(false);
  mobileIP1.setText(address);
  link_.open(address, kDevicePort, kConnectTimeout, reader());
  log("Connect !");
  // Only a status line that answers these queries makes the connection, not one cached before.
  read_Connection.set("");
  ZoneQuery query{queryOrder};
  const std::string text = protocol::zoneQuery(machine.get(), "1");
  Clock& clock = services_.host.clock();
  sendQuery(query, text);
  if (!attempt.saved) log(text);
  clock.sleep(0.1);
  send(text);
  if (!attempt.saved) log(text);
  clock.sleep(0.1);

  if (!query.answered() || read_Connection.get() != "#") {
    manualFailure(attempt);
    return;
  }
  const std::string made = slot ? remembered() : address;
  store.write(settings::kIP_CK, made);
  store.save();
  store.write(settings::kATIP, made);
  store.save();
  mobileIP1.setText(remembered());
  Select_button = 1;
  Tcp_ck.set(true);
  if (attempt.saved) {
    mobileIP1.setText(kSuccess);
    多重手動連線顯示.setText(kSuccess);
  }
}

// The reader and its link are one object: stopping the reader closes the link, the one this
// attempt opened or the one it found.
void control_v1::manualFailure(const ManualAttempt& attempt) {
  mobileIP1.setText(kCheckAddress);
  if (attempt.saved) 多重手動連線顯示.setText(kCheckAddress);
  Tcp_ck.set(false);
  link_.replace(nullptr);
}

}  // namespace zr
