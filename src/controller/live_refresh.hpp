#pragma once

#include <optional>
#include <string>

#include "controller/control_v1.hpp"
#include "controller/zone_query.hpp"
#include "platform/host.hpp"
#include "platform/store.hpp"

namespace zr {

// Keeps the shown zone true while it changes elsewhere (a wall keypad, the front panel, another
// phone): every "live_refresh" seconds it asks the selected zone for its state and applies a
// fresh answer through the status application. It asks only while the main screen is shown and
// focused, the link is up, the user has left the controls alone for a second and no described
// decision waits for an answer, so each of those reads the answer to its own query. A unit
// switch refreshes the shown zone as soon as the unit's own refresh is done.
class LiveRefresh : public Component {
 public:
  // The user's last action holds a refresh off for this long.
  static constexpr double kQuietAfterAction = 1.0;
  // A refresh waits for its status line as long as the order of queries does; none, and it is
  // dropped. A slow device's answer, late for every described check, is shown so.
  static constexpr double kAnswerWait = QueryOrder::kGivenUp;
  // Delayed calls of the controller that decide on the answer to a query, or keep its slider
  // lock: no refresh while one is pending.
  static constexpr const char* kWaits[] = {
      "analysis",          "analysis1",         "POWER_BUTTON_CK",       "Mute_control_CK",
      "POWER_BUTTON_CK_1", "partyRestoreLines", "partymode_ckck3f_play", "恢復開鎖狀態"};

  // Whether a query may go out now: Ready; Soon, once a described wait or request is done;
  // Later, while there is no link or a search runs.
  enum class Turn { Ready, Soon, Later };

  LiveRefresh(Host& host, Store& store, control_v1& controller);

  // For a query of any zone; `selectedZone` also wants a zone 1 to 6 selected.
  Turn turn(bool selectedZone = true) const;
  // Seconds between refreshes; 0 off.
  double interval() const { return interval_; }
  // A refresh waits for its answer.
  bool asking() const { return asked_.has_value(); }

  void start() override;
  void frame() override;
  void paused(bool pause) override;
  void focused(bool hasFocus) override;
  bool needsFrames() const override { return asked_.has_value() || unitSwitched_; }

 private:
  // What a refresh was asked for: the unit and zone, and when.
  struct Asked {
    std::string unit;
    int zone;
    double at;
  };
  bool on() const { return interval_ > 0; }
  // The app is in front: a pause page between two main screens does not change that.
  bool shown() const { return host_.focused() && !host_.paused(); }
  void ask();
  void answer();
  // Wakes the host at `at` for a frame that looks again.
  void lookAt(double at);

  Host& host_;
  Store& store_;
  control_v1& controller_;
  double interval_ = 0;
  double next_ = 0;
  std::optional<double> wakeAt_;
  std::optional<Asked> asked_;
  ZoneQuery query_;
  std::string unitSeen_;
  // A unit switch asks for a refresh at once, for a while; the press that switched and when.
  bool unitSwitched_ = false;
  std::optional<double> switchAction_;
  double switchedAt_ = 0;
};

}  // namespace zr
