/*
 * Builds the keys and default texts for values kept in the settings store. Each function is pure
 * string joining, so readers and writers meet on the same record only by passing the same numbers
 * and address. Changing a key's text leaves values saved under the old key unread.
 */
#include "settings/keys.hpp"

namespace zr::settings {

namespace {
std::string n(int value) { return std::to_string(value); }
}  // namespace

std::string slotKey(int slot) { return "ATIP_" + n(slot); }
std::string decrementKey(int slot) { return "ATIP00" + n(slot); }
std::string zoneCountKey(int unit) { return "切換變數" + n(unit) + "列表"; }
std::string partyModeKey(int unit) { return "partymode_ck0" + n(unit); }
std::string sourceNameKey(int source) { return "source1" + n(source); }
std::string sourceNameDefaultOnStatus(int source) { return "Source" + n(source); }
// Differs from the status default only in its small "s": source 2 is "source2" here and "Source2"
// there.
std::string sourceNameDefaultOnPanel(int source) { return "source" + n(source); }
std::string savedNameKey(int entry) { return "name0" + n(entry); }
std::string savedAddressKey(int entry) { return "IPname0" + n(entry); }

std::string zoneNameKey(std::string_view unit, int zoneNumber) {
  return "min_bt" + std::string(unit) + n(zoneNumber);
}
std::string zoneNameDefault(int zoneNumber) { return "ZONE" + n(zoneNumber); }
std::string volumeLimitKey(int zoneNumber) { return "volume_limit_" + n(zoneNumber); }
std::string zoneRenameDefault(int zoneNumber) { return "Zone" + n(zoneNumber); }

std::string unitNameKey(std::string_view address, int unit) {
  static constexpr const char* kSuffix[] = {"紀錄名稱m1", "紀錄名稱s1", "紀錄名稱s2"};
  // Units 1, 2 and 3 pick the three suffixes in order and unit 4 wraps to the first. The unit must
  // be at least 1, since 0 would index before the array.
  return std::string(address) + kSuffix[(unit - 1) % 3];
}
std::string unitNameDefault(int unit) {
  static constexpr const char* kNames[] = {"MASTER", "SLAVE 1", "SLAVE 2"};
  return kNames[(unit - 1) % 3];
}
std::string slotNameKey(std::string_view address, int slot) {
  // Starts like the key of unit 1 at the same address; the "_" and slot number keep the two
  // records apart.
  return std::string(address) + "紀錄名稱m1_" + n(slot);
}
std::string slotNameDefault(int slot) { return " toggle IP" + n(slot); }
std::string labelRecordKey(std::string_view address, std::string_view infix, int record) {
  return std::string(address) + std::string(infix) + n(record);
}

}  // namespace zr::settings
