#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sim/amp_server.hpp"

namespace zr::testing {

// Amplifiers at `addresses` that keep every line they receive; silent ones accept and read but
// never answer.
inline sim::ServerOptions recordingAmplifiers(std::vector<std::string> addresses,
                                              bool silent = false) {
  sim::ServerOptions options;
  options.addresses = std::move(addresses);
  options.silent = silent;
  options.recordLines = true;
  return options;
}

}  // namespace zr::testing
