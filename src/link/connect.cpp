#include "controller/control_v1.hpp"
#include "protocol/status_line.hpp"
#include "settings/keys.hpp"

namespace zr {

void control_v1::connectSequence() {
  try {
    log("開始的IP_CK = " + IP_CK.get());
    Tcp_ck.set(true);
    openLink(IP_CK.get());
    services_.store.write(settings::kMobilePhoneIP, ip4);
    services_.store.save();
    mobileIP1.setText(IP_CK.get());
    log("Connect !");
  } catch (const std::exception&) {
    // The app must not count as linked when the link was never made.
    Tcp_ck.set(false);
  }
}

void control_v1::openLink(const std::string& address) {
  // The reader keeps this controller alive until it ends.
  replaceLink(Link::open(services_.network, address, kDevicePort, kConnectTimeout,
                         [self = shared_from_this()](Link& opened) { self->readData(opened); }));
}

void control_v1::replaceLink(std::shared_ptr<Link> next) {
  if (auto previous = link.exchange(std::move(next))) previous->close();
}

// Ends with the link: the device closed it, it failed, or it was closed from here.
void control_v1::readData(Link& current) {
  while (const auto line = current.readLine()) {
    try {
      handleLine(*line);
    } catch (const std::exception&) {
      // A line that cannot be handled is skipped; the next one may be fine.
    }
    services_.host.wake();
  }
}

void control_v1::handleLine(const std::string& line) {
  readData_rx.set(line);
  const auto pieces = protocol::cutStatusLine(line);
  if (pieces.empty()) return;
  log("readData_rx:" + line);
  for (const auto& piece : pieces) {
    switch (piece.field) {
      case protocol::StatusField::Connection:
        read_Connection.set(piece.value.str());
        break;
      case protocol::StatusField::Power:
        read_power.set(piece.value.str());
        break;
      case protocol::StatusField::Mute:
        read_Mute.set(piece.value.str());
        break;
      case protocol::StatusField::Volume:
        read_V0.set(piece.value.str());
        break;
      case protocol::StatusField::Balance:
        read_BL.set(piece.value.str());
        break;
      case protocol::StatusField::Treble:
        read_TR.set(piece.value.str());
        break;
      case protocol::StatusField::Bass:
        read_BS.set(piece.value.str());
        break;
      case protocol::StatusField::Source:
        read_CH.set(piece.value.str());
        break;
    }
  }
  statusLines.set(statusLines.get() + 1);
}

void control_v1::closeSequence() {
  if (isConnect.get()) replaceLink(nullptr);
}

void control_v1::leave() {
  // The searches first, so that neither opens a link after this one is closed.
  endSearches();
  // Nothing else uses this controller's link once its screen is gone.
  replaceLink(nullptr);
  if (auto probe = tcp.exchange(nullptr)) probe->close();
}

void control_v1::延遲重新連線開關() { 開啟延遲連線 = true; }

void control_v1::延遲重新連線() {
  after(3.0, "重新連線", &control_v1::重新連線);
  開啟延遲連線 = false;
}

void control_v1::重新連線() {
  log("開始關閉TSD3");
  stopSearchThread();
  log("重新連線");
  log("重新連線開始");
  自動連線();
}

void control_v1::frameLoopReconnect(bool& endFrame) {
  log("暫停後重新連線+++++++++++++++");
  IP_CK.set(services_.store.read(settings::kIP_CK, settings::kDefaultAddress));
  if (IsServerConnectable(IP_CK.get(), kDevicePort, 1.0)) {
    if (isConnect.get()) {
      endFrame = true;
      return;
    }
    connectSequence();
  }
  確認是否要重新連線 = false;
}

}  // namespace zr
