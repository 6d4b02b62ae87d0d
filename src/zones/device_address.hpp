#pragma once

#include <optional>
#include <string>

namespace zr {

// Names belong to a device and their keys begin with its address, taken from the label that
// shows the connected address. That label shows a message instead while there is no device
// ("Check IP location!", "Check device connection!"); a message names no device.
std::optional<std::string> deviceAddress(const std::string& shownAddress);

}  // namespace zr
