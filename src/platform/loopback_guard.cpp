#include <asio/ip/address_v4.hpp>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "platform/network.hpp"

namespace zr {

bool loopbackOnly() {
  const char* value = std::getenv("ZONE_REMOTE_LOOPBACK_ONLY");
  return value != nullptr && std::string_view(value) == "1";
}

void checkTarget(const std::string& host) {
  if (!loopbackOnly()) return;
  // Only a literal dotted quad passes: a name is resolved before it comes here, and under the
  // guard only "localhost" is, since another name's lookup may itself leave the host.
  std::error_code error;
  const auto address = asio::ip::make_address_v4(host, error);
  if (error || !address.is_loopback()) {
    throw NetworkError("refused by ZONE_REMOTE_LOOPBACK_ONLY: " + host);
  }
}

}  // namespace zr
