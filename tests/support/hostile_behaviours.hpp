#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "support/hostile_device.hpp"

namespace zr::testing {

// The status line the hostile devices send where they send one.
inline const std::string kHostileStatus = "#>11000100002507071003";

// One kind of misbehaving device: how it listens, what it does on each link, and how long a
// client should be left with it to meet the fault.
struct HostileKind {
  const char* name;
  HostileDevice::Listening listening;
  HostileDevice::Behaviour behaviour;
  std::chrono::duration<double> run{1.5};
};

// Every kind of the fault matrix: closes at accept or mid-line, garbage, binary and NUL bytes, a
// line without end, one byte a second, a status line of 10000 characters, a flood, silence,
// refusal, a full accept queue, and a device that comes and goes; and, to hold them against, a
// well-behaved amplifier. Throws std::out_of_range for a name not listed.
const std::vector<HostileKind>& hostileKinds();
const HostileKind& hostileKind(const std::string& name);

// Answers zone queries as an amplifier would, until stopped or the client closes the link.
void behaveAsAmplifier(HostileDevice::Connection& link);

}  // namespace zr::testing
