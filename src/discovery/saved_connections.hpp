#pragma once

#include <string>

#include "controller/control_v1.hpp"
#include "platform/host.hpp"
#include "platform/store.hpp"
#include "platform/widgets.hpp"

namespace zr {

// Three named addresses the user keeps by hand, shown as stored at scene start; connecting to one
// hands its stored address to the controller's saved-connection connect.
class 連線存取 : public Component {
 public:
  // The sheet that shows them.
  static constexpr const char* kSheet = "連線存取頁";

  // The shown and typed names and addresses, and the sheet.
  static void addWidgets(WidgetRegistry& widgets);
  連線存取(Store& store, control_v1& controller, WidgetRegistry& widgets);

  void start() override;

  void modifyDATA_name01();
  void modifyDATA_name02();
  void modifyDATA_name03();
  void modifyDATA_IPname01();
  void modifyDATA_IPname02();
  void modifyDATA_IPname03();
  void Manual_connection_01();
  void Manual_connection_02();
  void Manual_connection_03();

  control_v1& control_01;
  Label& name01;
  Label& name02;
  Label& name03;
  Label& IPname01;
  Label& IPname02;
  Label& IPname03;
  InputField& name_01;
  InputField& name_02;
  InputField& name_03;
  InputField& IPname_01;
  InputField& IPname_02;
  InputField& IPname_03;

 private:
  void storeTyped(InputField& field, Label& shown, const std::string& key);
  void connect(int entry);

  Store& store_;
  Panel& sheet_;
};

}  // namespace zr
