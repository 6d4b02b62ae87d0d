#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "controller/control_v1.hpp"
#include "platform/host.hpp"
#include "platform/store.hpp"
#include "platform/widgets.hpp"

namespace zr {

// A maximum volume per zone, set beside each zone's name: row k of the zone-names sheet holds
// the limit of the selected unit's zone k. The volume card marks the limit that holds the
// volume line now (the selected zone's, or in party mode the lowest of the unit's).
class VolumeLimitSheet : public Component {
 public:
  // Slider of row k, "volumeLimit" + k: 0 is no limit, kLowestVolumeLimit to 38 a limit.
  static std::string limitSlider(int row);
  // What row k's limit is: "Off" or the level.
  static std::string limitText(int row);
  // The limit the volume line is held to, as decimal text; empty without one.
  static constexpr const char* kMark = "volumeLimitMark";

  static void addWidgets(WidgetRegistry& widgets);
  VolumeLimitSheet(Store& store, control_v1& controller, WidgetRegistry& widgets);

  // Follows the selected unit, its zone counts, the selected zone and party mode.
  void frame() override;

 private:
  void changed(int row);
  void show();

  Store& store_;
  control_v1& controller_;
  std::vector<Slider*> sliders_;
  std::vector<Label*> texts_;
  Label& mark_;
  // What the rows and the mark were last shown for.
  std::optional<std::tuple<std::string, int, int, int, int, bool>> shownFor_;
  bool showing_ = false;
};

}  // namespace zr
