#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controller/control_v1.hpp"
#include "discovery/quick_scan.hpp"
#include "platform/host.hpp"
#include "platform/network.hpp"
#include "platform/store.hpp"
#include "platform/widgets.hpp"

namespace zr {

// The quick scan on the screen: "Scan all" lists every amplifier of the phone's /24 with the
// names its units were given, a page of rows at a time, shows how far the scan has come and can
// cancel it; a tap on a row connects to it as a typed address. It never runs beside the
// automatic search: each keeps the other's button off while it runs.
class QuickScanSheet : public Component {
 public:
  // Rows on a page: a /24 can hold 254 devices, the screen shows this many at a time.
  static constexpr int kRows = 8;

  static constexpr const char* kSheet = "quickScanSheet";
  static constexpr const char* kScanButton = "quickScanButton";
  static constexpr const char* kCancelButton = "quickScanCancel";
  static constexpr const char* kProgress = "quickScanProgress";
  static constexpr const char* kStatus = "quickScanStatus";
  // How many rows the page shows, as decimal text.
  static constexpr const char* kShown = "quickScanShown";
  // Which rows of how many: "9-16 of 23"; empty while the list fits one page.
  static constexpr const char* kPage = "quickScanPage";
  static constexpr const char* kPreviousButton = "quickScanPrevious";
  static constexpr const char* kNextButton = "quickScanNext";
  // Row n of the page (1 to kRows): "quickScanAddress" + n and "quickScanNames" + n.
  static std::string addressLabel(int row);
  static std::string namesLabel(int row);

  static void addWidgets(WidgetRegistry& widgets);
  QuickScanSheet(Host& host, Store& store, Network& network, control_v1& controller,
                 WidgetRegistry& widgets);
  ~QuickScanSheet() override;

  void frame() override;
  void leave() override;
  bool needsFrames() const override { return scan_ != nullptr; }

  // Opens the sheet and starts a scan of the phone's /24.
  void scan();
  void cancel();
  // Closes the sheet; a scan still running is cancelled.
  void close();
  void previous();
  void next();
  // Connects to the device of row `row` of the page, given as decimal text.
  void connect(const std::string& row);

 private:
  bool searching() const;
  void showScan();
  void showPage();
  // The names stored for the units of the device at `address`, those that have one.
  std::string unitNames(const std::string& address);
  void finish(const QuickScan::Report& report);

  Host& host_;
  Store& store_;
  Network& network_;
  control_v1& controller_;
  Panel& sheet_;
  Button& scanButton_;
  Button& cancelButton_;
  Label& progress_;
  Label& status_;
  Label& shown_;
  Label& page_;
  Button& previousButton_;
  Button& nextButton_;
  std::vector<Label*> addresses_;
  std::vector<Label*> names_;
  std::unique_ptr<QuickScan> scan_;
  // Every device listed, addresses in rising order, and the first of them on the page.
  std::vector<std::string> rows_;
  std::size_t first_ = 0;
  // Names read from the store once per address and scan.
  std::map<std::string, std::string> unitNames_;
};

}  // namespace zr
