/*
 * Links the scan's own thread to the screen by polling. A press on the scan button creates a
 * `QuickScan`. After that, `frame` takes a copy of its report, rebuilds `rows_` when a device was
 * added and redraws the page. `scan_` is the state the rest hangs on: it is set from a successful
 * start until `frame` sees the finished report, and the buttons follow it. `addWidgets` has to
 * fill the registry before the constructor looks the widgets up in it.
 */
#include "discovery/quick_scan_sheet.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "protocol/commands.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {

std::string n(std::size_t value) { return std::to_string(value); }

std::string devicesText(std::size_t devices) {
  return devices == 1 ? "1 device" : n(devices) + " devices";
}

// 37 hosts done gives "37 / 254"; a cancelled scan may stop short of the total.
std::string progressText(int hostsDone) {
  return n(static_cast<std::size_t>(hostsDone)) + " / " + n(QuickScan::kHosts);
}

QuickScan::Options scanOptions() {
  QuickScan::Options options;
  options.port = control_v1::kDevicePort;
  // The master answers for every chain; the line goes out as the link's writer would send it.
  options.query = protocol::zoneQuery("1", "1") + "\n";
  return options;
}

}  // namespace

std::string QuickScanSheet::addressLabel(int row) {
  return "quickScanAddress" + std::to_string(row);
}
std::string QuickScanSheet::namesLabel(int row) { return "quickScanNames" + std::to_string(row); }

void QuickScanSheet::addWidgets(WidgetRegistry& w) {
  w.add<Panel>(kSheet, false);
  w.add<Button>(kScanButton);
  w.add<Button>(kCancelButton).setInteractable(false);
  w.add<Label>(kProgress);
  w.add<Label>(kStatus);
  w.add<Label>(kShown, "0");
  w.add<Label>(kPage);
  w.add<Button>(kPreviousButton).setInteractable(false);
  w.add<Button>(kNextButton).setInteractable(false);
  for (int row = 1; row <= kRows; ++row) {
    w.add<Label>(addressLabel(row));
    w.add<Label>(namesLabel(row));
  }
}

QuickScanSheet::QuickScanSheet(Host& host, Store& store, Network& network, control_v1& controller,
                               WidgetRegistry& w)
    : host_(host),
      store_(store),
      network_(network),
      controller_(controller),
      sheet_(w.get<Panel>(kSheet)),
      scanButton_(w.get<Button>(kScanButton)),
      cancelButton_(w.get<Button>(kCancelButton)),
      progress_(w.get<Label>(kProgress)),
      status_(w.get<Label>(kStatus)),
      shown_(w.get<Label>(kShown)),
      page_(w.get<Label>(kPage)),
      previousButton_(w.get<Button>(kPreviousButton)),
      nextButton_(w.get<Button>(kNextButton)) {
  // Labels count from 1 and the vectors from 0, so row 1 of the page is `addresses_[0]`.
  for (int row = 1; row <= kRows; ++row) {
    addresses_.push_back(&w.get<Label>(addressLabel(row)));
    names_.push_back(&w.get<Label>(namesLabel(row)));
  }
  expose("scan", [this] { scan(); });
  expose("cancel", [this] { cancel(); });
  expose("close", [this] { close(); });
  expose("previous", [this] { previous(); });
  expose("next", [this] { next(); });
  expose("connect", Operation([this](const std::string& row) { connect(row); }));
}

// Destroying `scan_` cancels a running scan and joins its thread, so this may wait a moment.
QuickScanSheet::~QuickScanSheet() = default;

bool QuickScanSheet::searching() const {
  return controller_.進入自動連線.get() || controller_.alternativeSearchRunning();
}

// While a scan runs, or a cancelled one has yet to finish, a press only brings the sheet back; the
// list and the scan stay as they are.
void QuickScanSheet::scan() {
  sheet_.setShown(true);
  if (scan_) return;
  if (searching()) {
    status_.setText("Not while the search runs");
    return;
  }
  controller_.stopReconnecting();
  const std::string phone = store_.read(settings::kMobilePhoneIP, settings::kDefaultAddress);
  // Names are read afresh for each scan. `first_` must return to 0 along with the emptied list, or
  // the unsigned `rows_.size() - first_` in `showPage` would wrap around.
  unitNames_.clear();
  rows_.clear();
  first_ = 0;
  showPage();
  progress_.setText(progressText(0));
  try {
    // The callback runs on the scan's thread, so it touches no widget and only wakes the host. If
    // the constructor throws, `scan_` stays null and another scan can be started.
    scan_ = std::make_unique<QuickScan>(network_, phone, scanOptions(),
                                        [&host = host_] { host.wake(); });
  } catch (const std::invalid_argument&) {
    status_.setText("No network in the phone's address " + phone);
    return;
  } catch (const NetworkError& refused) {
    status_.setText("Not scanned: " + std::string(refused.what()));
    host_.log().write("quick scan: " + std::string(refused.what()));
    return;
  }
  const std::string range =
      scan_->address(QuickScan::kFirstHost) + " to " + scan_->address(QuickScan::kLastHost);
  status_.setText("Scanning " + range);
  host_.log().write("quick scan: " + range);
  showScan();
}

// Only a request: `scan_` stays set until a later frame finds the report finished.
void QuickScanSheet::cancel() {
  if (scan_) scan_->cancel();
}

void QuickScanSheet::close() {
  sheet_.setShown(false);
  cancel();
}

// `first_` moves in whole pages from 0, so the subtraction cannot go below zero.
void QuickScanSheet::previous() {
  if (first_ == 0) return;
  first_ -= kRows;
  showPage();
}

void QuickScanSheet::next() {
  // With 23 rows the last page starts at 16: 16 + 8 is past the end, so it goes no further.
  if (first_ + kRows >= rows_.size()) return;
  first_ += kRows;
  showPage();
}

void QuickScanSheet::connect(const std::string& row) {
  const std::size_t shown = std::min<std::size_t>(kRows, rows_.size() - first_);
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(row.data(), row.data() + row.size(), number);
  // The whole text must be a number, so "3x" is refused, as is a row the page leaves blank: with
  // 23 devices the last page shows 7, and "8" throws.
  if (error != std::errc() || end != row.data() + row.size() || number < 1 || number > shown)
    throw std::invalid_argument("no row " + row + " in the quick scan's list");
  // A typed address cannot be connected to during a search either.
  if (!controller_.手動連線輸入視窗.interactable())
    throw std::logic_error("no connection while the search runs");
  // Row 2 of the second page is `rows_[8 + 2 - 1]`, the tenth device.
  const std::string address = rows_[first_ + number - 1];
  controller_.手動連線輸入視窗.setText(address);
  controller_.Manually_Text.setText(address);
  // The attempt is over when this returns. A failed one has cleared `Tcp_ck`, so the sheet stays
  // open for another row to be tried.
  controller_.Manually();
  if (controller_.Tcp_ck.get()) close();
}

void QuickScanSheet::frame() {
  if (scan_) {
    // A search started anyway, past its disabled button: the search goes first.
    if (searching()) scan_->cancel();
    const QuickScan::Report report = scan_->report();
    // Devices are only ever added, so a list of the same length is the same list.
    if (report.devices.size() != rows_.size()) {
      // Rebuilt whole, since a late answer can belong in the middle: host 20 found after host 35
      // goes above it. The list only grows during a scan, so `first_` stays within it.
      rows_.clear();
      for (int host : report.devices) rows_.push_back(scan_->address(host));
      showPage();
    }
    progress_.setText(progressText(report.hostsDone));
    // Last, because it destroys the scan that `address` was called on above.
    if (report.finished) finish(report);
  }
  showScan();
}

void QuickScanSheet::leave() { scan_.reset(); }

void QuickScanSheet::showScan() {
  const bool scanning = scan_ != nullptr;
  scanButton_.setInteractable(!scanning && !searching());
  cancelButton_.setInteractable(scanning);
  // The controller's frame has just set the search button from the search alone.
  if (scanning) controller_.自動連線連線按鈕.setInteractable(false);
}

void QuickScanSheet::showPage() {
  const std::size_t shown = std::min<std::size_t>(kRows, rows_.size() - first_);
  for (std::size_t row = 0; row < addresses_.size(); ++row) {
    const bool listed = row < shown;
    addresses_[row]->setText(listed ? rows_[first_ + row] : "");
    names_[row]->setText(listed ? unitNames(rows_[first_ + row]) : "");
  }
  shown_.setText(n(shown));
  // The third page of 23 rows reads "17-23 of 23".
  page_.setText(rows_.size() <= kRows
                    ? ""
                    : n(first_ + 1) + "-" + n(first_ + shown) + " of " + n(rows_.size()));
  previousButton_.setInteractable(first_ > 0);
  nextButton_.setInteractable(first_ + kRows < rows_.size());
}

std::string QuickScanSheet::unitNames(const std::string& address) {
  auto known = unitNames_.find(address);
  if (known != unitNames_.end()) return known->second;
  std::string names;
  for (int unit = 1; unit <= 3; ++unit) {
    const auto name = store_.find(settings::unitNameKey(address, unit));
    if (!name || name->empty()) continue;
    if (!names.empty()) names += ", ";
    names += *name;
  }
  // An empty result is kept too, so a device without names is not looked up again at each redraw.
  return unitNames_.emplace(address, names).first->second;
}

void QuickScanSheet::finish(const QuickScan::Report& report) {
  // Joins the scan's thread. `report` is the copy held by `frame`, so it can still be read
  // afterwards.
  scan_.reset();
  const std::string found = devicesText(report.devices.size());
  status_.setText(report.cancelled ? "Cancelled: " + found : found + " found");
  host_.log().write("quick scan: " + found + ", " + progressText(report.hostsDone) + " hosts" +
                    (report.cancelled ? ", cancelled" : ""));
}

}  // namespace zr
