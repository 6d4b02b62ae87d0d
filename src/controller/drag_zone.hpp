#pragma once

#include <optional>
#include <string>

namespace zr {

// A drag of a level slider belongs to the zone it began on. A drag is the slider's levels during
// one held press of the pointer (and a level at the press itself, before a frame has seen it); once
// the zone they address changes under it (a zone key, a second finger on a zone button, a unit
// switch), its later levels go nowhere, so a level meant for one zone never lands on another. Off,
// every level goes to the zone selected when it comes.
class DragZone {
 public:
  enum class Verdict {
    Sends,
    // The first level after the zone changed: the user is told.
    Stopped,
    // Later levels of a drag already stopped.
    StoppedBefore,
  };

  explicit DragZone(bool on) : on_(on) {}

  // A level of `slider` is about to go out to `zone` (unit and zone as the line carries them)
  // during the press `hold` (Host::pointerHold), or with none held.
  Verdict level(const void* slider, std::optional<unsigned long> hold, const std::string& zone) {
    if (!on_) return Verdict::Sends;
    if (!hold || slider != slider_ || hold != hold_) {
      slider_ = slider;
      hold_ = hold;
      zone_ = zone;
      stopped_ = false;
      return Verdict::Sends;
    }
    if (zone == zone_) return Verdict::Sends;
    if (stopped_) return Verdict::StoppedBefore;
    stopped_ = true;
    return Verdict::Stopped;
  }

 private:
  bool on_;
  const void* slider_ = nullptr;
  std::optional<unsigned long> hold_;
  std::string zone_;
  bool stopped_ = false;
};

}  // namespace zr
