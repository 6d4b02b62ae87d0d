#include "controller/control_v1.hpp"
#include "protocol/status_line.hpp"
#include "settings/keys.hpp"

namespace zr {

void control_v1::connectSequence() {
  try {
    log("開始的IP_CK = " + IP_CK.get());
    Tcp_ck.set(true);
    openLink(IP_CK.get(), tSD);
    services_.store.write(settings::kMobilePhoneIP, ip4);
    services_.store.save();
    mobileIP1.setText(IP_CK.get());
    log("Connect !");
  } catch (const std::exception&) {
    // The app must not count as linked when the link was never made.
    Tcp_ck.set(false);
  }
}

void control_v1::openLink(const std::string& address, std::thread& thread) {
  auto stream = services_.network.connect(address, kDevicePort);
  tc.set(stream);
  ns.set(stream);
  auto writer = std::make_shared<LineWriter>(stream);
  sw.set(writer);
  auto reader = std::make_shared<LineReader>(stream);
  std::shared_ptr<LineReader> previous = sr.exchange(reader);
  writer->setAutoFlush(true);
  isConnect.set(true);
  // One reader per link: the link this one replaces is closed, which ends its reader.
  if (previous) previous->close();
  if (thread.joinable()) thread.join();
  thread = std::thread([self = shared_from_this(), reader] { self->readData(reader); });
}

void control_v1::readData(std::shared_ptr<LineReader> reader) {
  while (isConnect.get()) {
    std::optional<std::string> line;
    try {
      line = reader->readLine();
    } catch (const std::exception&) {
      line.reset();
    }
    if (!line) break;
    try {
      handleLine(*line);
    } catch (const std::exception&) {
      // A line that cannot be handled is skipped; the next one may be fine.
    }
  }
  // The stream has ended: the link is lost, unless a newer link has already taken its place.
  if (sr.get() == reader) isConnect.set(false);
}

void control_v1::handleLine(const std::string& line) {
  readData_rx.set(line);
  const auto pieces = protocol::cutStatusLine(line);
  if (pieces.empty()) return;
  log("readData_rx:" + line);
  for (const auto& piece : pieces) {
    switch (piece.field) {
      case protocol::StatusField::Connection:
        read_Connection.set(piece.value);
        break;
      case protocol::StatusField::Power:
        read_power.set(piece.value);
        break;
      case protocol::StatusField::Mute:
        read_Mute.set(piece.value);
        break;
      case protocol::StatusField::Volume:
        read_V0.set(piece.value);
        break;
      case protocol::StatusField::Balance:
        read_BL.set(piece.value);
        break;
      case protocol::StatusField::Treble:
        read_TR.set(piece.value);
        break;
      case protocol::StatusField::Bass:
        read_BS.set(piece.value);
        break;
      case protocol::StatusField::Source:
        read_CH.set(piece.value);
        break;
    }
  }
  statusLines.set(statusLines.get() + 1);
}

void control_v1::closeSequence() {
  if (!isConnect.get()) return;
  try {
    if (auto stream = tc.get()) stream->close();
    auto writer = sw.get();
    if (writer) writer->close();
    if (auto reader = sr.get()) reader->close();
    if (writer) writer->setAutoFlush(false);
    if (tSD.joinable()) tSD.join();
    isConnect.set(false);
  } catch (const std::exception&) {
    // Closing is best effort; what was closed stays closed.
  }
}

void control_v1::leave() {
  // Nothing else uses this controller's link once its screen is gone.
  if (auto stream = tc.get()) stream->close();
  if (auto reader = sr.get()) reader->close();
  if (auto probe = tcp.exchange(nullptr)) probe->close();
  isConnect.set(false);
  for (std::thread* thread : {&tSD, &tSD1, &tSD3}) {
    if (!thread->joinable()) continue;
    // The last owner may be one of these threads itself, ending a controller nobody left.
    if (thread->get_id() == std::this_thread::get_id())
      thread->detach();
    else
      thread->join();
  }
}

void control_v1::延遲重新連線開關() { 開啟延遲連線 = true; }

void control_v1::延遲重新連線() {
  after(3.0, "重新連線", &control_v1::重新連線);
  開啟延遲連線 = false;
}

void control_v1::重新連線() {
  log("開始關閉TSD3");
  if (tSD3.joinable()) {
    自動連線操作開關.set(false);
    tSD3.join();
  }
  log("重新連線");
  log("重新連線開始");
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
