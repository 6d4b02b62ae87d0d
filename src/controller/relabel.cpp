/*
 * Puts the stored zone names of the selected unit on both sets of labels and fits the screen to
 * its four or six zones; without a zone range nothing changes.
 */
#include <string>
#include <vector>

#include "controller/control_v1.hpp"
#include "controller/zone_range.hpp"
#include "settings/keys.hpp"

namespace zr {

void control_v1::relabel() {
  const std::string unit = machine.get();
  const auto range = zoneRange(unit, zonepickS1.item(), zonepickS2.item(), zonepickS3.item());
  if (!range) return;
  std::vector<std::string> names;
  // Names are stored by zone number, while labels count from 1: with first at 7, zone 8 becomes
  // names[1] and goes to label 2.
  for (int zone = range->first; zone < range->first + range->count; ++zone)
    names.push_back(
        services_.store.read(settings::zoneNameKey(unit, zone), settings::zoneNameDefault(zone)));
  for (int k = 1; k <= range->count; ++k)
    widgets_.get<Label>("Text_b" + std::to_string(k) + "_3").setText(names[k - 1]);
  for (int k = 1; k <= range->count; ++k) zoneLabel(k).setText(names[k - 1]);
  showSelectedZoneName();

  const bool six = range->count == 6;
  切換機器要關閉選項1.setShown(six);
  切換機器要關閉選項2.setShown(six);
  顯示6或4text.setText(six ? "6 ZONES" : "4 ZONES");
  判斷6或4開關 = range->count;
}

}  // namespace zr
