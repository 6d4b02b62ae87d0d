/*
 * Passes the connection test to the link and returns its result.
 */
#include "controller/control_v1.hpp"

namespace zr {

bool control_v1::IsServerConnectable(const std::string& host, int port, double timeOut) {
  return link_.probe(host, port, timeOut);
}

}  // namespace zr
