/*
 * Fills the rows from one map, known_, which holds what was last learned of each unit's zones and
 * which showRow() turns into label text. frame() drives the reading: startPass() queues the zone
 * numbers, ask() claims a status line and sends one query, and answer() files the reply or gives
 * up before the next zone is asked. Fresh answers on the main screen and command lines the app
 * sent update the same map, with the sheet open or closed. Whoever drops asking_ before its answer
 * came must also release the claim on the controller.
 */
#include "zones/all_zones_sheet.hpp"

#include <algorithm>
#include <charconv>

#include "controller/zone_range.hpp"
#include "platform/display_text.hpp"
#include "protocol/commands.hpp"
#include "protocol/status_line.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {

// The whole text must be a number: "07" gives 7, while "", "7a" and " 7" give nothing. A minus
// sign is accepted, so callers check the range themselves.
std::optional<int> number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string AllZonesSheet::row(const char* what, int k) { return what + std::to_string(k); }
std::string AllZonesSheet::mark(int k) { return "zoneMark" + std::to_string(k); }

void AllZonesSheet::addWidgets(WidgetRegistry& w) {
  w.add<Panel>(kSheet, false);
  w.add<Label>(kUnit);
  w.add<Label>(kShown, "6");
  w.add<Label>(kStatus);
  for (int k = 1; k <= kRows; ++k) {
    for (const char* what : {kName, kPower, kMute, kVolume, kSource}) w.add<Label>(row(what, k));
    // Stays off until showRow() finds the row within the unit's zone count.
    w.add<Button>(row(kPowerButton, k)).setInteractable(false);
    w.add<Label>(mark(k));
  }
}

AllZonesSheet::AllZonesSheet(Host& host, Store& store, control_v1& controller, LiveRefresh& live,
                             WidgetRegistry& w)
    : host_(host),
      store_(store),
      controller_(controller),
      live_(live),
      widgets_(w),
      sheet_(w.get<Panel>(kSheet)),
      unitName_(w.get<Label>(kUnit)),
      shown_(w.get<Label>(kShown)),
      status_(w.get<Label>(kStatus)) {
  expose("open", [this] { open(); });
  expose("close", [this] { close(); });
  expose("select", Operation([this](const std::string& k) { select(k); }));
  expose("power", Operation([this](const std::string& k) { power(k); }));
}

int AllZonesSheet::count() const {
  const control_v1& c = controller_;
  const auto range =
      zoneRange(c.machine.get(), c.zonepickS1.item(), c.zonepickS2.item(), c.zonepickS3.item());
  // Without a range there are no rows: a pass queues nothing and rowOf() refuses every number.
  return range ? range->count : 0;
}

int AllZonesSheet::rowOf(const std::string& text) const {
  const auto k = number(text);
  // With four zones listed, "5" throws just as "0" or "x" does. Callers run this first, so a bad
  // row changes nothing.
  if (!k || *k < 1 || *k > count()) throw std::invalid_argument("no zone row " + text);
  return *k;
}

bool AllZonesSheet::needsFrames() const {
  // Only while a pass runs; between passes a delayed call wakes the host.
  return sheet_.shown() && (asking_ || !toRead_.empty());
}

void AllZonesSheet::open() {
  sheet_.setShown(true);
  // Taken before the pass starts, so the next frame() sees no unit change and does not start the
  // pass a second time.
  unit_ = controller_.machine.get();
  // At once, because the tap that opened the sheet would otherwise hold the first pass back for
  // the quiet time.
  startPass(true);
  show();
}

// Ends the reading but leaves known_ alone, so the marks on the zone buttons stay.
void AllZonesSheet::close() {
  sheet_.setShown(false);
  toRead_.clear();
  nextPass_.reset();
  if (asking_) controller_.statusClaim.release();
  asking_.reset();
  status_.setText("");
}

void AllZonesSheet::leave() {
  if (asking_) controller_.statusClaim.release();
  asking_.reset();
}

void AllZonesSheet::select(const std::string& text) {
  static constexpr void (control_v1::*kZoneButtons[])() = {
      &control_v1::b1_button, &control_v1::b2_button, &control_v1::b3_button,
      &control_v1::b4_button, &control_v1::b5_button, &control_v1::b6_button};
  const int k = rowOf(text);
  // Closing first gives up any claimed status line before the zone button's own work begins.
  close();
  (controller_.*kZoneButtons[k - 1])();
}

void AllZonesSheet::power(const std::string& text) {
  const int k = rowOf(text);
  const auto& zone = unit()[k - 1];
  // Only a zone known to be on is switched off; an unknown one is switched on.
  const bool on = !(zone && zone->power == "1");
  const std::string line = protocol::powerLine(unit_, std::to_string(k), on);
  controller_.send(line);
  controller_.log(line);
  // Read it again before the rest of the pass, as soon as nothing else waits.
  std::erase(toRead_, k);
  // With 4, 5 and 6 waiting, a switch of zone 5 leaves 5, 4, 6. Between passes the queue holds
  // just this zone, and nextPass_ keeps its time.
  toRead_.insert(toRead_.begin(), k);
  atOnce_ = true;
}

void AllZonesSheet::startPass(bool atOnce) {
  toRead_.clear();
  for (int k = 1; k <= count(); ++k) toRead_.push_back(k);
  atOnce_ = atOnce;
  // Cleared so that the pause is measured from the end of this pass, when frame() next finds the
  // queue empty.
  nextPass_.reset();
}

void AllZonesSheet::lookAt(double at) {
  const double now = host_.clock().now();
  // A pending wake that comes no later than the one asked for is kept: at 9.5 with a wake set for
  // 10.0, a request for 12.0 returns here. A wake time already past does not count.
  if (wakeAt_ && *wakeAt_ <= at && *wakeAt_ > now) return;
  wakeAt_ = at;
  // The frame that runs this call looks again; the call itself has nothing to do.
  host_.after(std::max(0.0, at - now), "allZonesRefresh", [this] { wakeAt_.reset(); });
}

void AllZonesSheet::frame() {
  const double now = host_.clock().now();
  // What was read over a link that no longer reads is not known of the device now.
  if (!controller_.isConnect.get() && !known_.empty()) {
    known_.clear();
    show();
  }
  // The marks follow the selected unit, the sheet open or not.
  if (controller_.machine.get() != unit_) {
    // answer() files its result under unit_, so the old unit's query must be given up before unit_
    // changes, or its reply would land in the new unit's row.
    if (asking_) controller_.statusClaim.release();
    asking_.reset();
    unit_ = controller_.machine.get();
    if (sheet_.shown()) startPass(true);
    show();
  }
  // Commands come before the status, so within one frame a fresh answer from the device overrides
  // what a command led us to assume.
  for (const std::string& line : controller_.takeSentCommands()) followCommand(line);
  if (controller_.freshStatusShown() != statusSeen_) followStatus();
  if (!sheet_.shown()) return;
  // One query is out at a time; the next zone is asked in a later frame at the earliest.
  if (asking_) {
    answer();
    return;
  }
  if (toRead_.empty()) {
    // A pass that ended at 20.0 with an interval of 2 is followed by one at 22.0. With an interval
    // of 0 nextPass_ stays empty and the sheet is not read again by itself.
    if (!nextPass_ && live_.interval() > 0) {
      nextPass_ = now + live_.interval();
      lookAt(*nextPass_);
    }
    if (!nextPass_ || now < *nextPass_) return;
    startPass(false);
  }
  // The live refresh has precedence; the queue is untouched, so a later frame tries again.
  if (live_.asking() || live_.turn(false) != LiveRefresh::Turn::Ready) return;
  // Later passes keep away from the user's hands as the live refresh does.
  const auto action = host_.lastUserAction();
  if (!atOnce_ &&
      (host_.pointerHeld() || (action && now < *action + LiveRefresh::kQuietAfterAction))) {
    if (action) lookAt(*action + LiveRefresh::kQuietAfterAction);
    return;
  }
  const int zone = toRead_.front();
  // Taken off before the query is sent, so a zone whose send fails is not tried again in this
  // pass.
  toRead_.erase(toRead_.begin());
  ask(zone);
}

void AllZonesSheet::ask(int zone) {
  const std::string text = protocol::zoneQuery(unit_, std::to_string(zone));
  status_.setText("Reading zone " + std::to_string(zone) + " of " + std::to_string(count()));
  // The claim precedes the send, so the reply has an owner from the moment it can arrive.
  controller_.statusClaim.claim(controller_.queryOrder.next());
  asking_ = zone;
  askedAt_ = host_.clock().now();
  try {
    controller_.send(text);
  } catch (const std::exception&) {
    // No reply will come for a query that was not sent; a claim left standing could take a line
    // meant for another query.
    controller_.statusClaim.release();
    asking_.reset();
    throw;
  }
}

void AllZonesSheet::answer() {
  const int zone = *asking_;
  const auto line = controller_.statusClaim.answer();
  // The line is checked first, so one that is there counts even after the wait. With none, a query
  // sent at 10.0 is given up in the first frame from 10.3 on.
  if (!line && host_.clock().now() < askedAt_ + kAnswerWait) return;
  asking_.reset();
  if (!line) {
    controller_.statusClaim.release();
    // A silent zone becomes unknown and shows "?" instead of its old values.
    unit()[zone - 1].reset();
  } else {
    // Starts empty, so a field the line lacks ends up empty and does not keep its earlier value.
    Zone z;
    for (const protocol::StatusPiece& piece : protocol::cutStatusLine(*line)) {
      const std::string value = piece.value.str();
      switch (piece.field) {
        case protocol::StatusField::Power:
          z.power = value;
          break;
        case protocol::StatusField::Mute:
          z.mute = value;
          break;
        case protocol::StatusField::Volume:
          z.volume = value;
          break;
        case protocol::StatusField::Source:
          z.source = value;
          break;
        default:
          break;
      }
    }
    unit()[zone - 1] = z;
  }
  if (toRead_.empty()) {
    status_.setText("");
    // Held until the queue is empty, so every zone of an urgent pass skips the quiet time, not
    // just the first.
    atOnce_ = false;
  }
  showRow(zone);
}

void AllZonesSheet::followStatus() {
  statusSeen_ = controller_.freshStatusShown();
  const control_v1& c = controller_;
  const int k = c.Select_button_RX;
  // The answer may be for a selection that has no row here; it is marked as seen above and then
  // ignored.
  if (k < 1 || k > count() || c.machine.get() != unit_) return;
  unit()[k - 1] = Zone{c.read_power.get(), c.read_Mute.get(), c.read_V0.get(), c.read_CH.get()};
  showRow(k);
}

void AllZonesSheet::followCommand(std::string_view line) {
  // "<" unit zone code value; the header's two-digit zone addresses no row.
  if (line.size() != 7 || line[0] != '<') return;
  const auto known = known_.find(std::string(1, line[1]));
  // find() rather than unit(), so a command to a unit not seen yet adds no entry for it.
  if (known == known_.end()) return;
  const int zone = line[2] - '0';
  if (zone < 0 || zone > kRows) return;
  const std::string_view code = line.substr(3, 2);
  const std::string value(line.substr(5, 2));
  // Zone 0 addresses all rows: "<10PR00" turns off each known zone of unit 1, while "<13VO12" sets
  // only zone 3's volume to "12".
  for (int k = zone == 0 ? 1 : zone; k <= (zone == 0 ? kRows : zone); ++k) {
    std::optional<Zone>& row = known->second[k - 1];
    // One command tells a single field, so an unknown zone stays unknown until it is read.
    if (!row) continue;
    if (code == "PR") {
      // Commands carry two digits, but rows hold the status line's single digit, which showRow()
      // compares with "1".
      row->power = value == "01" ? "1" : "0";
    } else if (code == "MU") {
      row->mute = value == "01" ? "1" : "0";
    } else if (code == "VO") {
      row->volume = value;
    } else if (code == "CH") {
      row->source = value;
    }
    // Another unit's rows are updated silently and appear when that unit is selected.
    if (known->first == unit_) showRow(k);
  }
}

void AllZonesSheet::show() {
  const int n = count();
  unitName_.setText(store_.read(settings::unitNameKey(controller_.IP_CK.get(), unit_[0] - '0'),
                                settings::unitNameDefault(unit_[0] - '0')));
  shown_.setText(std::to_string(n));
  for (int k = 1; k <= kRows; ++k) showRow(k);
}

void AllZonesSheet::showRow(int k) {
  WidgetRegistry& w = widgets_;
  // On a unit with four zones, rows 5 and 6 get empty text, no mark and a disabled button.
  const bool listed = k <= count();
  const auto& zone = unit()[k - 1];
  // Only shown here: the zone's own label keeps the whole name.
  w.get<Label>(row(kName, k))
      .setText(listed ? displayCopy(w.get<Label>("Text_b" + std::to_string(k)).text()) : "");
  std::string power, mute, volume, source;
  if (listed && zone) {
    power = zone->power == "1" ? "ON" : "OFF";
    mute = zone->mute == "1" ? "MUTED" : "";
    const auto level = number(zone->volume);
    // Levels up to 4 read as 0: "03" shows "0", "05" shows "5" and "27" shows "27". Text that is
    // no number is shown as it came.
    volume = level ? std::to_string(*level <= 4 ? 0 : *level) : zone->volume;
    const auto n = number(zone->source);
    // "02" shows the stored name of source 2, or its default; a value outside 1 to 6 is shown
    // unchanged.
    source = n && *n >= 1 && *n <= 6
                 ? store_.read(settings::sourceNameKey(*n), settings::sourceNameDefaultOnStatus(*n))
                 : zone->source;
  } else if (listed) {
    power = "?";
  }
  w.get<Label>(row(kPower, k)).setText(power);
  w.get<Label>(row(kMute, k)).setText(mute);
  w.get<Label>(row(kVolume, k)).setText(volume);
  w.get<Label>(row(kSource, k)).setText(source);
  w.get<Button>(row(kPowerButton, k)).setInteractable(listed);
  w.get<Label>(mark(k)).setText(listed && zone ? (zone->power == "1" ? "on" : "off") : "");
}

}  // namespace zr
