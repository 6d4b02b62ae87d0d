#pragma once

#include <optional>
#include <string>

#include "controller/control_v1.hpp"
#include "platform/host.hpp"
#include "platform/store.hpp"
#include "platform/widgets.hpp"

namespace zr {

// Renames one label and keeps the name as a record of the connected device, under its address
// + the class's infix + the record number `a`. The label shows the device's record whenever the
// connected address changes, and its scene text while the device has none.
class LabelRename : public Component {
 public:
  LabelRename(Store& store, control_v1& controller, Label& target, Label& typed, std::string infix,
              int record);

  void start() override { follow(); }
  void frame() override { follow(); }

  void 修正名稱();

  int a;

 private:
  void follow();

  Store& store_;
  control_v1& _control_v1;
  Label& 目標名稱;
  Label& 使用名稱;
  std::string infix_;
  std::string sceneText_;
  std::optional<std::string> shownFor_;
};

class 修改名稱2 : public LabelRename {
 public:
  修改名稱2(Store& store, control_v1& controller, Label& target, Label& typed, int record);
};

class 修改名稱3 : public LabelRename {
 public:
  修改名稱3(Store& store, control_v1& controller, Label& target, Label& typed, int record);
};

}  // namespace zr
