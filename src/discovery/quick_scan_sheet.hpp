#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controller/control_v1.hpp"
#include "discovery/quick_scan.hpp"
#include "platform/host.hpp"
#include "platform/store.hpp"
#include "platform/widgets.hpp"

namespace zr {

// The quick scan on the screen: "Scan all" lists every amplifier of the phone's /24 with the
// names its units were given, shows how far the scan has come and can cancel it; a tap on a row
// connects to it as a typed address. It never runs beside the automatic search: each keeps the
// other's button off while it runs.
class QuickScanSheet : public Component {
 public:
  static constexpr const char* kSheet = "quickScanSheet";
  static constexpr const char* kScanButton = "quickScanButton";
  static constexpr const char* kCancelButton = "quickScanCancel";
  static constexpr const char* kProgress = "quickScanProgress";
  static constexpr const char* kStatus = "quickScanStatus";
  // How many rows the list holds, as decimal text.
  static constexpr const char* kFound = "quickScanFound";
  // Row n (1 to 254): "quickScanAddress" + n and "quickScanNames" + n.
  static std::string addressLabel(int row);
  static std::string namesLabel(int row);

  static void addWidgets(WidgetRegistry& widgets);
  QuickScanSheet(Host& host, Store& store, control_v1& controller, WidgetRegistry& widgets);
  ~QuickScanSheet() override;

  void frame() override;
  void leave() override;
  bool needsFrames() const override { return scan_ != nullptr; }

  // Opens the sheet and starts a scan of the phone's /24.
  void scan();
  void cancel();
  // Closes the sheet; a scan still running is cancelled.
  void close();
  // Connects to the device of row `row`, given as decimal text.
  void connect(const std::string& row);

 private:
  bool searching() const;
  void showScan();
  void showRows(std::vector<std::string> rows);
  // The names stored for the units of the device at `address`, those that have one.
  std::string unitNames(const std::string& address);
  void finish(const QuickScan::Report& report);

  Host& host_;
  Store& store_;
  control_v1& controller_;
  Panel& sheet_;
  Button& scanButton_;
  Button& cancelButton_;
  Label& progress_;
  Label& status_;
  Label& found_;
  std::vector<Label*> addresses_;
  std::vector<Label*> names_;
  std::unique_ptr<QuickScan> scan_;
  // The rows as listed: addresses in rising order.
  std::vector<std::string> rows_;
  // Names read from the store once per address and scan.
  std::map<std::string, std::string> unitNames_;
};

}  // namespace zr
