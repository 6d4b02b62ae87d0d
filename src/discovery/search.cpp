#include <chrono>
#include <exception>
#include <stdexcept>
#include <thread>

#include "controller/control_v1.hpp"
#include "protocol/commands.hpp"
#include "settings/keys.hpp"
#include "zones/device_address.hpp"

namespace zr {

namespace {

constexpr double kSearchProbeTimeout = 0.05;
// While a device waits to be published the thread has nothing to do; it must not spin.
constexpr std::chrono::milliseconds kHoldPause{5};

}  // namespace

bool control_v1::probeAddress(const std::string& address, double timeOut) {
  return deviceAddress(address).has_value() && IsServerConnectable(address, kDevicePort, timeOut);
}

// The search prefix: the phone's address up to and including its third dot.
void control_v1::尋找IP() {
  const std::string phone =
      services_.store.read(settings::kMobilePhoneIP, settings::kDefaultAddress);
  log("字數 : " + std::to_string(phone.size()));
  log("ipCK_1字數 : " + phone);
  toggle_button_IP1_Text.setText("");
  toggle_button_IP2_Text.setText("");
  toggle_button_IP3_Text.setText("");
  std::string prefix;
  for (int dots = 0; dots < 3;) {
    if (prefix.size() == phone.size())
      throw std::invalid_argument("no /24 prefix in the phone's address " + phone);
    const char c = phone[prefix.size()];
    prefix += c;
    if (c == '.') ++dots;
  }
  log("原IP" + phone + " 擷取後" + prefix);
  ipCK_2 = prefix;
  log("尋找IP()_結束要離開了");
}

void control_v1::自動連線() {
  stopReconnecting();
  // One search thread at a time: an earlier one ends before this one starts.
  search_.stop();
  toggle_button_IP1_bool.set(false);
  toggle_button_IP2_bool.set(false);
  toggle_button_IP3_bool.set(false);
  try {
    for (Label* label :
         {&toggle_button_IP1_Text, &toggle_button_IP2_Text, &toggle_button_IP3_Text,
          &toggle_button_IP1_ck_Text, &toggle_button_IP2_ck_Text, &toggle_button_IP3_ck_Text})
      label->setText("");
    IP變數.set(0);
    const std::string phone =
        services_.store.read(settings::kMobilePhoneIP, settings::kDefaultAddress);
    log("字數 : " + std::to_string(phone.size()));
    log("ipCK_1字數 : " + phone);
    尋找IP();
    log("尋找IP-AATCP11111111111= " + AATCP.get());
    自動連線連線按鈕.setInteractable(false);
    手動連線輸入視窗.setInteractable(false);
    進入自動連線.set(true);
    自動連線操作開關.set(true);
    齒輪停止動畫.setShown(false);
    齒輪開始動畫.setShown(true);
    AATCP.set(ipCK_2 + "0");
    log("尋找IP-AATCP= " + AATCP.get());
    log("開啟TSD3");
    // The thread keeps this controller alive until it ends.
    search_.start([self = shared_from_this()] { self->RunMe(); });
  } catch (const std::exception&) {
    // Without a /24 prefix there is nothing to search; the screen stays as it is.
  }
}

// The slot labels are widgets: the search start has cleared them on the main thread.
void control_v1::RunMe() {
  自動連線顯示文字執行.set(true);
  IP變數.set(0);
  while (自動連線操作開關.get()) {
    if (掃描開關.get() != 0) {
      std::this_thread::sleep_for(kHoldPause);
      continue;
    }
    try {
      searchStep();
    } catch (const std::exception&) {
      search_.results([this] { link_.replace(nullptr); });
      log("多執行續發生錯誤意外");
    }
  }
  search_.threadEnds();
  services_.host.wake();
}

void control_v1::searchStep() {
  log("還在執行緒");
  const std::string address = AATCP.get();
  if (probeAddress(address, kSearchProbeTimeout)) {
    examine(address);
    return;
  }
  search_.results([this] {
    log("連線失敗重新進入尋找IP IP變數 = " + AATCP.get());
    const int host = IP變數.get();
    if (host >= 256) {
      IP變數.set(host - 1);
      AATCP.set(ipCK_2 + std::to_string(host - 1));
      searchStop();
      return;
    }
    IP變數.set(host + 1);
    AATCP.set(ipCK_2 + std::to_string(host + 1));
    log(" AATCP= " + AATCP.get());
    掃描開關.set(0);
  });
}

// A host took the probe: it is a device only if a status line answers its zone queries.
void control_v1::examine(const std::string& address) {
  const bool begun = search_.results([&] {
    掃描開關.set(1);
    IP_CK.set(address);
    Tcp_ck.set(true);
    read_Connection.set("");
  });
  if (!begun) return;
  ZoneQuery query{queryOrder};
  try {
    log("Connect !");
    auto opened = Link::open(services_.network, address, kDevicePort, kConnectTimeout, reader());
    if (!search_.results([&] { link_.replace(opened); })) {
      opened->close();
      return;
    }
    log("Connect !");
    const std::string text = protocol::zoneQuery(machine.get(), "1");
    sendQuery(query, text);
    services_.host.clock().sleep(0.1);
    send(text);
    services_.host.clock().sleep(0.1);
    log("read_Connection02=" + read_Connection.get());
  } catch (const std::exception&) {
    search_.results([this] { link_.replace(nullptr); });
    log("多執行續發生錯誤意外00000000000");
  }
  const bool confirmed = query.answered() && read_Connection.get() == "#";
  // One field hands every address over: while the main thread has yet to publish the last one,
  // a stalled frame say, the next waits, so no device is lost from the slots.
  while (confirmed && search_.slotsPending() && 自動連線操作開關.get())
    std::this_thread::sleep_for(kHoldPause);
  search_.results([&] {
    if (confirmed) {
      confirmedDevice();
      return;
    }
    IP變數.set(IP變數.get() + 1);
    AATCP.set(ipCK_2 + std::to_string(IP變數.get()));
    log(" AATCP= " + AATCP.get());
    掃描開關.set(0);
  });
}

void control_v1::confirmedDevice() {
  const int found = toggle_Auto_ip.get();
  toggle_Auto_ip.set(found + 1);
  // The main thread reads the address when it sees the slot flag, so the address goes first.
  const auto handOver = [this] {
    toggle_button_IP_string_.set(ipCK_2 + std::to_string(IP變數.get()));
    IP變數.set(IP變數.get() + 1);
    AATCP.set(ipCK_2 + std::to_string(IP變數.get()));
  };
  switch (found) {
    case 0:
      log("辨識到第一組IP");
      log(" XXX= ");
      log(" XXX1111= ");
      handOver();
      toggle_button_IP1_bool.set(true);
      log("IP_CK= " + IP_CK.get());
      log(" AATCP= " + AATCP.get());
      掃描開關.set(0);
      break;
    case 1:
      log("進入Case2");
      handOver();
      toggle_button_IP2_bool.set(true);
      log(" AATCP= " + AATCP.get());
      掃描開關.set(0);
      break;
    case 2:
      // The step flag stays up: no more probes until the third slot is published and stops us.
      log("進入Case3");
      handOver();
      toggle_button_IP3_bool.set(true);
      break;
    default:
      log("進入Case4");
      toggle_Auto_ip.set(0);
      searchStop();
      break;
  }
  services_.host.wake();
}

}  // namespace zr
