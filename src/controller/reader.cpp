#include "controller/control_v1.hpp"
#include "protocol/status_line.hpp"

namespace zr {

// Ends with the link: the device closed it, it failed, or it was closed from here.
void control_v1::readData(Link& current) {
  const bool gathering = lineGather_.count() > 0;
  // Nothing gathers a line while a claim or a zone query waits for one.
  current.gatherStreams(lineGather_,
                        [this] { return statusClaim.pending() || linkWatch_.waiting(); });
  DebugLog& debugLog = services_.host.log();
  // Held log lines go out at the latest logHold_ after the first of them, even when no line
  // follows; every line is kept for take() as it comes, whatever is held.
  const auto heldUntil = [&]() -> std::optional<LineReader::TimePoint> {
    const auto since = debugLog.heldSince();
    if (!since) return std::nullopt;
    return *since + logHold_;
  };
  if (gathering) current.beforeReads(heldUntil, [&] { debugLog.flush(); });
  while (const auto line = current.readLine()) {
    try {
      const std::optional<std::uint64_t> answering =
          protocol::cutStatusLine(*line).empty()
              ? std::nullopt
              : queryOrder.answer(
                    current.serial(), services_.host.clock().now(),
                    statusLineZone_ ? protocol::statusLineZone(*line) : std::string_view{});
      if (answering) queryOrder.answeredWith(*answering, *line);
      // A claimed status line answers a query the cache never asked.
      const bool claimed =
          answering && statusClaim.pending() && statusClaim.takes(*line, *answering);
      if (!claimed) {
        status_.take(*line, [&] {
          const std::string logged = "readData_rx:" + *line;
          gathering ? debugLog.hold(logged) : debugLog.write(logged);
        });
      }
      // Decisions and refreshes read the cache at their own time; a frame is needed only for a
      // claimed line and the first answer to a query, which the link strip and any waiting query
      // see. A line nobody asked for (a keypad's change) answers neither.
      if (answering) {
        std::uint64_t answers = 0;
        answeredLines_.update([&answers](std::uint64_t& n) { answers = ++n; });
        if (claimed || linkWatch_.answeredBy(answers)) services_.host.wake();
      }
    } catch (const std::exception&) {
      // A line that cannot be handled is skipped; the next one may be fine.
    }
    // The lines read together are logged together, before the reader waits again, unless they
    // may be held a while longer.
    if (gathering && !current.lineReady()) {
      const auto until = heldUntil();
      if (until && *until <= LineReader::TimePoint::clock::now()) debugLog.flush();
    }
  }
  if (gathering) debugLog.flush();
  // The link strip and the automatic reconnect see the end on the next frame, which nothing
  // else may ask for while the app sits still.
  services_.host.wake();
}

}  // namespace zr
