/*
 * Accepts only text that inet_pton reads as a dotted IPv4 address, returning it unchanged.
 */
#include "zones/device_address.hpp"

#include <arpa/inet.h>

namespace zr {

std::optional<std::string> deviceAddress(const std::string& shownAddress) {
  in_addr address{};
  if (inet_pton(AF_INET, shownAddress.c_str(), &address) != 1) return std::nullopt;
  return shownAddress;
}

}  // namespace zr
