#include "controller/control_v1.hpp"
#include "protocol/status_line.hpp"

namespace zr {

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

}  // namespace zr
