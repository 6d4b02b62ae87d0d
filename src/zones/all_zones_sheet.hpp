#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controller/control_v1.hpp"
#include "controller/live_refresh.hpp"
#include "platform/host.hpp"
#include "platform/store.hpp"
#include "platform/widgets.hpp"

namespace zr {

// The selected unit at a glance: each zone's name, power, mute, volume and source, read one
// zone at a time when the sheet opens and again at the live refresh's cadence while it stays
// open. Each query claims its own status line, so the status cache, the selected zone and any
// decision waiting for an answer stay as they were. A row's power switch sends that zone's
// power line and reads the zone again; a tap on a row selects the zone. The zone buttons of the
// main screen carry an on/off mark from the same rows.
class AllZonesSheet : public Component {
 public:
  static constexpr int kRows = 6;
  // A zone that does not answer a query within this long is shown as unknown.
  static constexpr double kAnswerWait = 0.3;

  static constexpr const char* kSheet = "allZonesSheet";
  // What the sheet lists: the unit's name, and how many rows ("6" or "4").
  static constexpr const char* kUnit = "allZonesUnit";
  static constexpr const char* kShown = "allZonesShown";
  // "Reading zone 2 of 6", or empty once every zone has been read.
  static constexpr const char* kStatus = "allZonesStatus";
  // Row k (1 to 6): "allZonesName" + k and so on; power "ON", "OFF" or "?" before an answer,
  // mute "MUTED" or empty, volume as the main screen shows it, the source's name.
  static std::string row(const char* what, int k);
  static constexpr const char* kName = "allZonesName";
  static constexpr const char* kPower = "allZonesPower";
  static constexpr const char* kMute = "allZonesMute";
  static constexpr const char* kVolume = "allZonesVolume";
  static constexpr const char* kSource = "allZonesSource";
  static constexpr const char* kPowerButton = "allZonesPowerButton";
  // The mark on zone button k: "on", "off", or empty while unknown.
  static std::string mark(int k);

  static void addWidgets(WidgetRegistry& widgets);
  AllZonesSheet(Host& host, Store& store, control_v1& controller, LiveRefresh& live,
                WidgetRegistry& widgets);

  void frame() override;
  void leave() override;
  bool needsFrames() const override;

  void open();
  void close();
  // Selects zone `row` (decimal text) as its zone button does, and closes the sheet.
  void select(const std::string& row);
  // Switches zone `row` on if it was shown off, otherwise off, and reads it again.
  void power(const std::string& row);

 private:
  struct Zone {
    std::string power;
    std::string mute;
    std::string volume;
    std::string source;
  };
  // Every zone known per unit, so a unit switch shows that unit's marks.
  using Unit = std::array<std::optional<Zone>, kRows>;

  int count() const;
  int rowOf(const std::string& text) const;
  void startPass(bool atOnce);
  void ask(int zone);
  void answer();
  void show();
  void showRow(int k);
  // The selected zone's row and mark from the answer the main screen just showed.
  void followStatus();
  // A command line the app sent changes what its zones are known to hold, as the device
  // applies it.
  void followCommand(std::string_view line);
  void lookAt(double at);
  Unit& unit() { return known_[unit_]; }

  Host& host_;
  Store& store_;
  control_v1& controller_;
  LiveRefresh& live_;
  WidgetRegistry& widgets_;
  Panel& sheet_;
  Label& unitName_;
  Label& shown_;
  Label& status_;
  std::map<std::string, Unit> known_;
  std::string unit_;
  // Zones still to read in this pass, in order; a row's power switch puts its zone first.
  std::vector<int> toRead_;
  bool atOnce_ = false;
  std::optional<double> nextPass_;
  // The zone whose answer is awaited, and since when.
  std::optional<int> asking_;
  double askedAt_ = 0;
  std::optional<double> wakeAt_;
  // The main screen's fresh answers already taken into the selected zone's row.
  unsigned statusSeen_ = 0;
};

}  // namespace zr
