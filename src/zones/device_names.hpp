#pragma once

#include <array>
#include <string>

#include "controller/control_v1.hpp"
#include "platform/host.hpp"
#include "platform/store.hpp"
#include "platform/widgets.hpp"

namespace zr {

// Names of the three result slots, each kept under its slot's address, and of the three units
// of the connected device, kept under that device's address. The store is the state: the labels
// follow it and the shown addresses on every frame.
class 修改名稱 : public Component {
 public:
  // The panels and labels this component binds; `ip01` and the slot address labels are the
  // main screen's own, which must exist already.
  static void addWidgets(WidgetRegistry& widgets);
  static constexpr const char* kUnitPanel = "機器名稱面板";
  static constexpr const char* kSlotPanel = "連線名稱面板";

  修改名稱(Host& host, Store& store, control_v1_statics& statics, WidgetRegistry& widgets);

  void start() override;
  void frame() override;

  void IP_NAME1_read() { slotRead(1); }
  void IP_NAME2_read() { slotRead(2); }
  void IP_NAME3_read() { slotRead(3); }
  void IP_NAME1() { slotSave(1); }
  void IP_NAME2() { slotSave(2); }
  void IP_NAME3() { slotSave(3); }
  void 更新IP名稱(const std::string& s);
  void 清除連線IP();
  // Hides both name panels; swipes come back 0.8 s later, as after the other panels.
  void close();

  Label &IP1_NAME, &IP2_NAME, &IP3_NAME;
  Label &IP1_NAME_text, &IP2_NAME_text, &IP3_NAME_text;
  Label &IP1_NAME_write_text, &IP2_NAME_write_text, &IP3_NAME_write_text;
  Label& ip01;
  Label &m1, &s1, &s2;
  Label &m1_1, &s1_1, &s2_1;
  Label &目標名稱01, &目標名稱02, &目標名稱03;
  Panel &unitPanel, &slotPanel;

 private:
  void slotRead(int slot);
  void slotSave(int slot);
  void unitRefresh();
  // Writes a line of the per-frame mirror only when it differs from the last one written in
  // its place, so the mirror does not flood the log.
  void logChanged(std::size_t place, const std::string& line);

  Host& host_;
  Store& store_;
  control_v1_statics& statics_;
  std::array<std::string, 4> logged_;
};

}  // namespace zr
