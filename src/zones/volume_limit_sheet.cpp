/*
 * Lets the user see and set a volume limit for each zone of the selected unit. Each frame compares
 * the current selection with the one last shown and redraws the rows only when they differ. A
 * moved slider is turned into a zone number through the unit's zone range, its limit is stored,
 * and the rows are redrawn from the store. The constructor looks up the widgets that addWidgets
 * registers, so registration comes first.
 */
#include "zones/volume_limit_sheet.hpp"

#include "controller/volume_limits.hpp"
#include "controller/zone_range.hpp"

namespace zr {

namespace {
constexpr int kRows = 6;
constexpr double kHighestLimit = 38;
}  // namespace

std::string VolumeLimitSheet::limitSlider(int row) { return "volumeLimit" + std::to_string(row); }
std::string VolumeLimitSheet::limitText(int row) { return "volumeLimitText" + std::to_string(row); }

void VolumeLimitSheet::addWidgets(WidgetRegistry& w) {
  for (int row = 1; row <= kRows; ++row) {
    w.add<Slider>(limitSlider(row), 0, kHighestLimit, 0);
    w.add<Label>(limitText(row), "Off");
  }
  w.add<Label>(kMark);
}

VolumeLimitSheet::VolumeLimitSheet(Store& store, control_v1& controller, WidgetRegistry& w)
    : store_(store), controller_(controller), mark_(w.get<Label>(kMark)) {
  for (int row = 1; row <= kRows; ++row) {
    sliders_.push_back(&w.get<Slider>(limitSlider(row)));
    texts_.push_back(&w.get<Label>(limitText(row)));
    // Row is captured by value because the loop variable is gone when the slider moves.
    sliders_.back()->onChange([this, row](double) { changed(row); });
  }
}

void VolumeLimitSheet::frame() {
  const control_v1& c = controller_;
  auto now = std::make_tuple(c.machine.get(), c.zonepickS1.item(), c.zonepickS2.item(),
                             c.zonepickS3.item(), c.Select_button_RX, c.parymode);
  // Empty at first, so the first frame differs and shows.
  if (shownFor_ == now) return;
  shownFor_ = std::move(now);
  show();
}

void VolumeLimitSheet::show() {
  const control_v1& c = controller_;
  const auto range =
      zoneRange(c.machine.get(), c.zonepickS1.item(), c.zonepickS2.item(), c.zonepickS3.item());
  // Keeps changed() from storing values that are only being displayed.
  showing_ = true;
  for (int row = 1; row <= kRows; ++row) {
    const bool zone = range && row <= range->count;
    // With a range starting at zone 7, row 2 reads zone 8.
    const auto limit = zone ? storedVolumeLimit(store_, range->first + row - 1) : std::nullopt;
    sliders_[row - 1]->setEnabled(zone);
    sliders_[row - 1]->setValue(limit.value_or(0));
    texts_[row - 1]->setText(limit ? std::to_string(*limit) : "Off");
  }
  showing_ = false;
  const auto held =
      range ? volumeLimit(store_, *range, c.Select_button_RX, c.parymode) : std::nullopt;
  mark_.setText(held ? std::to_string(*held) : "");
}

void VolumeLimitSheet::changed(int row) {
  if (showing_) return;
  const control_v1& c = controller_;
  const auto range =
      zoneRange(c.machine.get(), c.zonepickS1.item(), c.zonepickS2.item(), c.zonepickS3.item());
  if (!range || row > range->count) return;
  Slider& slider = *sliders_[row - 1];
  const int zoneNumber = range->first + row - 1;
  const int value = static_cast<int>(slider.value());
  // Between off and the lowest limit there is nothing to choose: a step from off lands on the
  // lowest limit, a step down from it on off.
  if (value > 0 && value < kLowestVolumeLimit) {
    const bool fromLowest = storedVolumeLimit(store_, zoneNumber) == kLowestVolumeLimit;
    // Nothing is stored here: that is left to the changed() call this new value sets off.
    slider.setValue(fromLowest ? 0 : kLowestVolumeLimit);
    return;
  }
  storeVolumeLimit(store_, zoneNumber, value == 0 ? std::nullopt : std::optional<int>(value));
  // Stored limits are not part of shownFor_, so frame() would not notice this change.
  show();
}

}  // namespace zr
