/*
 * Fills a page of labels from the settings store in one pass when start() runs; it writes nothing
 * back and does not refresh the page later. labelNames() and start() build the same names from the
 * same counts, and the labels must exist before start() looks them up, so a label added in one
 * place must be added in the other. Some reads depend on earlier ones: the device address is part
 * of each unit's name key, and a slot's address is part of that slot's name key.
 */
#include "scenes/device_overview.hpp"

#include "controller/parse.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {

constexpr int kUnits = 3;
constexpr int kSlots = 3;
constexpr int kSources = 6;

std::string n(int value) { return std::to_string(value); }

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  // The comma goes in only once there is text before it, so empty leading parts leave no trace: ""
  // and "A" give "A", while "A", "" and "B" give "A, , B".
  for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

}  // namespace

DeviceOverview::DeviceOverview(Store& store, WidgetRegistry& widgets)
    : store_(store), widgets_(widgets) {}

std::vector<std::string> DeviceOverview::labelNames() {
  std::vector<std::string> names{"overview_device", "overview_phone", "overview_sources"};
  for (int u = 1; u <= kUnits; ++u)
    for (const char* part : {"", "_zones", "_party", "_names"})
      names.push_back("overview_unit" + n(u) + part);
  for (int k = 1; k <= kSlots; ++k)
    for (const std::string& name : {"overview_slot" + n(k), "overview_slot" + n(k) + "_name",
                                    "overview_saved" + n(k), "overview_saved" + n(k) + "_address"})
      names.push_back(name);
  return names;
}

void DeviceOverview::set(const std::string& label, const std::string& text) {
  widgets_.get<Label>(label).setText(text);
}

void DeviceOverview::start() {
  const std::string device = store_.read(settings::kIP_CK, settings::kDefaultAddress);
  set("overview_device", device);
  set("overview_phone", store_.read(settings::kMobilePhoneIP, settings::kDefaultAddress));

  // Zones are numbered as the main screen numbers them: after the zones of the units below.
  int firstZone = 1;
  for (int u = 1; u <= kUnits; ++u) {
    const std::string unit = n(u);
    // As the main screen reads the choice: any number but 0 is four zones, no number six.
    const std::string choice = store_.read(settings::zoneCountKey(u), settings::kZoneCountDefault);
    const int zones = decimalValue(choice).value_or(0) == 0 ? 6 : 4;
    std::vector<std::string> names;
    for (int zone = firstZone; zone < firstZone + zones; ++zone)
      names.push_back(
          store_.read(settings::zoneNameKey(unit, zone), settings::zoneNameDefault(zone)));
    // Moves on only after this unit's names are read. Choices "4", "0" and "4" give the units
    // zones 1 to 4, 5 to 10 and 11 to 14, so unit 2's first name is read under "min_bt25".
    // Changing one unit's count therefore shifts the keys of the units after it.
    firstZone += zones;
    const bool party = store_.read(settings::partyModeKey(u), settings::kPartyModeDefault) == "1";
    set("overview_unit" + unit,
        store_.read(settings::unitNameKey(device, u), settings::unitNameDefault(u)));
    set("overview_unit" + unit + "_zones", n(zones) + " ZONES");
    set("overview_unit" + unit + "_party", party ? "PARTY ON" : "PARTY OFF");
    set("overview_unit" + unit + "_names", joined(names));
  }

  for (int k = 1; k <= kSlots; ++k) {
    const std::string slot = store_.read(settings::slotKey(k), settings::kDefaultAddress);
    set("overview_slot" + n(k), slot);
    set("overview_slot" + n(k) + "_name",
        store_.read(settings::slotNameKey(slot, k), settings::slotNameDefault(k)));
    set("overview_saved" + n(k),
        store_.read(settings::savedNameKey(k), settings::kSavedNameDefault));
    set("overview_saved" + n(k) + "_address",
        store_.read(settings::savedAddressKey(k), settings::kSavedAddressShownDefault));
  }

  std::vector<std::string> sources;
  for (int s = 1; s <= kSources; ++s)
    sources.push_back(
        store_.read(settings::sourceNameKey(s), settings::sourceNameDefaultOnStatus(s)));
  set("overview_sources", joined(sources));
}

}  // namespace zr
