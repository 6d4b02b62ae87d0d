// The whole app driven by a generated script: scenes, frames, operations and the headless
// script's commands, on virtual time over the in-memory network with an amplifier model at the
// remembered address. Whatever the script does, nothing crashes, hangs or reads out of bounds,
// and the driver ends a run with 0 or, for a line it refuses, 2.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "driver.hpp"
#include "fuzz_check.hpp"
#include "headless_app.hpp"
#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/store.hpp"
#include "support/memory_network.hpp"

namespace {

constexpr const char* kDevice = "127.0.50.1";
// A wait of virtual time costs real time for every frame it holds; this is plenty to reach
// every timeout the app has.
constexpr double kLongestWait = 3.0;
constexpr std::size_t kMostLines = 64;

// The line, with a longer wait cut to kLongestWait; every other line as it is.
std::string bounded(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line.substr(start, 5) != "wait ") return std::string(line);
  const std::string argument(line.substr(start + 5));
  char* end = nullptr;
  const double seconds = std::strtod(argument.c_str(), &end);
  if (end == argument.c_str() || !(seconds <= kLongestWait))
    return "wait " + std::to_string(kLongestWait);
  return std::string(line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Nothing leaves the machine, whatever a script asks for.
  setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  zr::VirtualClock clock;
  zr::MemoryNetwork network(&clock);
  network.setOwnAddresses({{"127.0.0.1", true}, {"127.0.50.200", true}});
  network.setDevice(kDevice, zr::MemoryNetwork::Behaviour::Amplifier);
  zr::MemoryStore store;
  store.write("IP_CK", kDevice);
  zr::DebugLog log(zr::DebugLog::Sinks{.file = {}, .toStderr = false, .keep = true});
  zr::HeadlessApp app(store, network, clock, log);

  std::ostringstream out;
  std::ostringstream errors;
  zr::ScriptDriver driver(app.host(), store, 30, out);
  std::size_t lines = 0;
  for (std::size_t start = 0; start < input.size() && lines < kMostLines; ++lines) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    std::istringstream line(bounded(input.substr(start, end - start)));
    start = end + 1;
    const int status = driver.run(line, errors);
    FUZZ_CHECK(status == 0 || status == 2);
    // The readers take what the device sent before the next line runs, as a user's next press
    // would find it.
    try {
      network.settle(std::chrono::seconds(2));
    } catch (const std::logic_error&) {
      // A device that did not settle in time is no fault of the app.
    }
    if (app.host().quitRequested()) break;
    out.str({});
    errors.str({});
    log.take();
  }
  return 0;
}
