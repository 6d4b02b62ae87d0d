#pragma once

#include <string>
#include <vector>

#include "platform/host.hpp"
#include "platform/store.hpp"

namespace zr {

// Scene 1's page: what the app remembers — the device it connects to with its units and zone
// names, the result slots, the saved connections and the source names — read from the settings
// store when the page opens.
class DeviceOverview : public Component {
 public:
  DeviceOverview(Store& store, WidgetRegistry& widgets);
  void start() override;

  // The labels the page fills, for the scene to create.
  static std::vector<std::string> labelNames();

 private:
  void set(const std::string& label, const std::string& text);

  Store& store_;
  WidgetRegistry& widgets_;
};

}  // namespace zr
