#include "controller/fields.hpp"

#include <functional>
#include <map>

#include "controller/control_v1.hpp"

namespace zr {

namespace {

FieldValue value(bool v) { return v; }
FieldValue value(int v) { return v; }
FieldValue value(const std::string& v) { return v; }
FieldValue value(const std::optional<std::string>& v) {
  return v ? FieldValue(*v) : FieldValue(std::monostate{});
}
template <class T>
FieldValue value(const std::shared_ptr<T>& v) {
  return static_cast<bool>(v);
}
FieldValue value(const std::thread& v) { return v.joinable(); }
FieldValue value(const LinkView& v) { return v.get(); }
template <class T>
FieldValue value(const Shared<T>& v) {
  return value(v.get());
}

using Reader = std::function<FieldValue(control_v1&)>;

// The per-instance fields; the class-wide ones come from their own list.
// clang-format off
#define ZR_FIELDS(X) \
  X(tcp) X(ar) X(tc) X(ns) X(sw) X(sr) X(isConnect) X(tSD) X(tSD3) \
  X(readData_rx) X(read_Connection) X(read_power) X(read_Mute) X(read_V0) X(read_BL) \
  X(read_TR) X(read_BS) X(read_CH) \
  X(IP_CK) X(ip4) X(AATCP) X(ipCK_2) X(IP變數) X(ipCK_3) \
  X(開啟延遲連線) X(確認是否要重新連線) X(時間到執行1S) X(自動尋找成功開啟) X(進入自動連線) \
  X(自動連線操作開關) X(自動連線顯示文字執行) X(toggle_button_IP1_bool) \
  X(toggle_button_IP2_bool) X(toggle_button_IP3_bool) X(toggle_button_IP_string_) \
  X(toggle_button_IP1_save01) X(toggle_button_IP2_save02) X(toggle_button_IP3_save03) \
  X(partymode_ckck) X(掃描開關) X(toggle_Auto_ip) \
  X(BT01_Data) X(音量鎖)
// clang-format on

const std::map<std::string, Reader>& readers() {
#define ZR_READER(name) {#name, [](control_v1& c) { return value(c.name); }},
#define ZR_CLASS_WIDE_READER(type, name, initial) ZR_READER(name)
  static const std::map<std::string, Reader> table{ZR_CLASS_WIDE_FIELDS(ZR_CLASS_WIDE_READER)
                                                       ZR_FIELDS(ZR_READER)};
#undef ZR_CLASS_WIDE_READER
#undef ZR_READER
  return table;
}

}  // namespace

std::optional<FieldValue> readField(control_v1& controller, const std::string& name) {
  const auto& table = readers();
  auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second(controller);
}

std::vector<std::string> fieldNames() {
  std::vector<std::string> names;
  for (const auto& [name, reader] : readers()) names.push_back(name);
  return names;
}

}  // namespace zr
