#pragma once

#include <string>
#include <string_view>

// Every key of the settings store, with the defaults its readers pass. Keys are used character
// for character; the default belongs to each read, so a key may have more than one.
namespace zr::settings {

inline constexpr const char* kDefaultAddress = "192.168.0.0";

inline constexpr const char* kIP_CK = "IP_CK";
inline constexpr const char* kATIP = "ATIP";
inline constexpr const char* kMobilePhoneIP = "mobile_phone_IP";

// "ATIP_1" to "ATIP_3": the result slots.
std::string slotKey(int slot);
// "ATIP001" to "ATIP003": the decremented probe address numbers.
std::string decrementKey(int slot);
// "切換變數1列表" to "切換變數3列表": zone count of a unit, "0" six zones, "1" four.
std::string zoneCountKey(int unit);
inline constexpr const char* kZoneCountDefault = "0";
// "partymode_ck01" to "partymode_ck03": "1" party mode on.
std::string partyModeKey(int unit);
inline constexpr const char* kPartyModeDefault = "0";
// "source11" to "source16": source names.
std::string sourceNameKey(int source);
std::string sourceNameDefaultOnStatus(int source);  // "Source1"
std::string sourceNameDefaultOnPanel(int source);   // "source1"
// "name01" / "IPname01": the saved connections.
std::string savedNameKey(int entry);
std::string savedAddressKey(int entry);
inline constexpr const char* kSavedNameDefault = "name";
inline constexpr const char* kSavedAddressShownDefault = "IP";

// "min_bt" + unit + zone number: a zone's name.
std::string zoneNameKey(std::string_view unit, int zoneNumber);
std::string zoneNameDefault(int zoneNumber);    // "ZONE7", relabel and scene start
std::string zoneRenameDefault(int zoneNumber);  // "Zone7", zone rename

// "volume_limit_" + zone number (1 to 18): the zone's highest volume level as two digits; "00",
// or nothing stored, sets no limit.
std::string volumeLimitKey(int zoneNumber);
inline constexpr const char* kVolumeLimitDefault = "00";
// Seconds between zone queries that keep the shown zone true; "0" sends none.
inline constexpr const char* kLiveRefresh = "live_refresh";
inline constexpr const char* kLiveRefreshDefault = "2";

// "1": a slider's drag ends when the zone it sends to changes under the held pointer, so its
// later levels never reach another zone; "0": they go to whichever zone is selected.
inline constexpr const char* kDragEndsWithZone = "drag_ends_with_zone";
inline constexpr const char* kDragEndsWithZoneDefault = "1";

// "1": a status line's positions 2 and 3 name the unit and zone it describes, as amp-sim's do,
// so it answers only a query for that zone and a change reported unasked answers none; "0": a
// status line names no zone and answers the oldest query waiting, whatever the device puts there.
inline constexpr const char* kStatusLineZone = "status_line_zone";
inline constexpr const char* kStatusLineZoneDefault = "0";

// Milliseconds the reader may wait before a read while status lines stream in that nothing
// waits for, so it takes them in one wake; "0" reads each line as it comes.
inline constexpr const char* kLineGather = "line_gather_ms";
inline constexpr const char* kLineGatherDefault = "100";
// While lines are gathered: milliseconds the debug-log lines of status lines may be held before
// they are written to the log's file and stderr, so lines a wake apart are written together;
// "0" writes them before each wait.
inline constexpr const char* kLogHold = "log_hold_ms";
inline constexpr const char* kLogHoldDefault = "1000";

// Names per device address: of units "1" to "3" and of result slots 1 to 3.
std::string unitNameKey(std::string_view address, int unit);
std::string unitNameDefault(int unit);  // "MASTER", "SLAVE 1", "SLAVE 2"
std::string slotNameKey(std::string_view address, int slot);
std::string slotNameDefault(int slot);  // " toggle IP1"
// address + "紀錄名稱1" / "紀錄名稱3" + record number: a label renamed on its own.
inline constexpr const char* kLabelRecordInfix2 = "紀錄名稱1";
inline constexpr const char* kLabelRecordInfix3 = "紀錄名稱3";
std::string labelRecordKey(std::string_view address, std::string_view infix, int record);

// "1": a lost link is tried again on its own, and controls that need the device say why they
// cannot act without one; "0": neither.
inline constexpr const char* kAutoReconnect = "auto_reconnect";
inline constexpr const char* kAutoReconnectDefault = "1";

// The app store's web address; a store page is this address followed by the page's path.
inline constexpr const char* kAppStoreAddress = "app_store_address";
inline constexpr const char* kAppStoreAddressDefault = "https://play.google.com";
// On a desktop, seconds within which a second start of the same program is taken as the first
// one, still starting; "0" starts it every time.
inline constexpr const char* kAppStartOnce = "app_start_once_seconds";
inline constexpr const char* kAppStartOnceDefault = "1";

}  // namespace zr::settings
