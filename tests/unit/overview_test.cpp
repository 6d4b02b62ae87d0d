/*
 * Seeds a settings store, opens the overview scene and compares the text of its labels with a full
 * expected list. Each case runs through one test body: the stored pairs are written and saved
 * first, because the page is filled from the store when the scene loads. The two cases cover an
 * empty store, where each label falls back to a default, and a seeded one, where zone counts,
 * names and addresses affect each other. The test also checks that showing the page saves nothing.
 */
#include <gtest/gtest.h>

#include <map>

#include "support/memory_app.hpp"

namespace zr {
namespace {

using Texts = std::map<std::string, std::string>;

// `shown` is compared as a whole map, so a label that is missing, added or renamed fails the case
// just as a wrong text does.
struct OverviewCase {
  const char* name;
  Texts stored;
  Texts shown;  // every label of the page
};

class OverviewTest : public testing::MemoryAppTest,
                     public ::testing::WithParamInterface<OverviewCase> {};

TEST_P(OverviewTest, ListsWhatTheStoreRemembers) {
  const OverviewCase& c = GetParam();
  // With the device refusing links, no status from it can change the labels, and what they show
  // comes from the store.
  network.setDevice(kDevice, MemoryNetwork::Behaviour::Refusing);
  for (const auto& [key, value] : c.stored) store.write(key, value);
  // This is the one save the final check allows; a page that saved anything would raise the count
  // to 2.
  store.save();
  app.host.loadScene(kOverviewSceneIndex);
  ASSERT_EQ(app.host.sceneIndex(), kOverviewSceneIndex);

  Texts shown;
  // The cast gives null for widgets that are not labels, and those are skipped. tilt_text is left
  // out by name, so the cases need not list it.
  for (Widget* widget : app.host.scene()->widgets().all())
    if (auto* label = dynamic_cast<Label*>(widget); label && label->name() != "tilt_text")
      shown[label->name()] = label->text();
  EXPECT_EQ(shown, c.shown);
  // Reading is all it does.
  EXPECT_EQ(store.saves(), 1);
}

// In the seeded case, zones are numbered on through the units: counts of 4, 6 and 4 give unit 1
// zones 1 to 4, unit 2 zones 5 to 10 and unit 3 zones 11 to 14. Hence min_bt25 names the first
// zone of unit 2, and min_bt15 is not shown. A slot's name is looked up under that slot's own
// address, so slot 2 shows Office. A name stored as empty stays empty instead of taking the
// default, which is why the source list ends in a comma and a space.
const OverviewCase kOverviewCases[] = {
    {"EmptyStoreShowsTheDefaults",
     {},
     {{"overview_device", "192.168.0.0"},
      {"overview_phone", "192.168.0.0"},
      {"overview_unit1", "MASTER"},
      {"overview_unit1_zones", "6 ZONES"},
      {"overview_unit1_party", "PARTY OFF"},
      {"overview_unit1_names", "ZONE1, ZONE2, ZONE3, ZONE4, ZONE5, ZONE6"},
      {"overview_unit2", "SLAVE 1"},
      {"overview_unit2_zones", "6 ZONES"},
      {"overview_unit2_party", "PARTY OFF"},
      {"overview_unit2_names", "ZONE7, ZONE8, ZONE9, ZONE10, ZONE11, ZONE12"},
      {"overview_unit3", "SLAVE 2"},
      {"overview_unit3_zones", "6 ZONES"},
      {"overview_unit3_party", "PARTY OFF"},
      {"overview_unit3_names", "ZONE13, ZONE14, ZONE15, ZONE16, ZONE17, ZONE18"},
      {"overview_slot1", "192.168.0.0"},
      {"overview_slot1_name", " toggle IP1"},
      {"overview_slot2", "192.168.0.0"},
      {"overview_slot2_name", " toggle IP2"},
      {"overview_slot3", "192.168.0.0"},
      {"overview_slot3_name", " toggle IP3"},
      {"overview_saved1", "name"},
      {"overview_saved1_address", "IP"},
      {"overview_saved2", "name"},
      {"overview_saved2_address", "IP"},
      {"overview_saved3", "name"},
      {"overview_saved3_address", "IP"},
      {"overview_sources", "Source1, Source2, Source3, Source4, Source5, Source6"}}},
    // Unit 1 with four zones moves the numbers of units 2 and 3, as the main screen does; a
    // count that is no number reads as six zones, any number but 0 as four.
    {"SeededStoreShowsItsDevicesAndNames",
     {{"IP_CK", "127.0.50.1"},
      {"mobile_phone_IP", "127.0.50.200"},
      {"127.0.50.1紀錄名稱m1", "客廳主機"},
      {"127.0.50.1紀錄名稱s2", "Garden amp"},
      {"127.0.50.9紀錄名稱m1", "someone else's"},
      {"切換變數1列表", "1"},
      {"切換變數2列表", "six"},
      {"切換變數3列表", "2"},
      {"partymode_ck02", "1"},
      {"min_bt11", "廚房"},
      {"min_bt15", "not shown: unit 1 has four zones"},
      {"min_bt25", "Hall"},
      {"min_bt27", "Study"},
      {"min_bt311", "Pool"},
      {"ATIP_1", "127.0.50.1"},
      {"ATIP_2", "127.0.50.2"},
      {"127.0.50.1紀錄名稱m1_1", "Home"},
      {"127.0.50.1紀錄名稱m1_2", "keyed by slot 2's own address"},
      {"127.0.50.2紀錄名稱m1_2", "Office"},
      {"name02", "Cabin"},
      {"IPname02", "127.0.50.3"},
      {"source13", "Turntable"},
      {"source16", ""}},
     {{"overview_device", "127.0.50.1"},
      {"overview_phone", "127.0.50.200"},
      {"overview_unit1", "客廳主機"},
      {"overview_unit1_zones", "4 ZONES"},
      {"overview_unit1_party", "PARTY OFF"},
      {"overview_unit1_names", "廚房, ZONE2, ZONE3, ZONE4"},
      {"overview_unit2", "SLAVE 1"},
      {"overview_unit2_zones", "6 ZONES"},
      {"overview_unit2_party", "PARTY ON"},
      {"overview_unit2_names", "Hall, ZONE6, Study, ZONE8, ZONE9, ZONE10"},
      {"overview_unit3", "Garden amp"},
      {"overview_unit3_zones", "4 ZONES"},
      {"overview_unit3_party", "PARTY OFF"},
      {"overview_unit3_names", "Pool, ZONE12, ZONE13, ZONE14"},
      {"overview_slot1", "127.0.50.1"},
      {"overview_slot1_name", "Home"},
      {"overview_slot2", "127.0.50.2"},
      {"overview_slot2_name", "Office"},
      {"overview_slot3", "192.168.0.0"},
      {"overview_slot3_name", " toggle IP3"},
      {"overview_saved1", "name"},
      {"overview_saved1_address", "IP"},
      {"overview_saved2", "Cabin"},
      {"overview_saved2_address", "127.0.50.3"},
      {"overview_saved3", "name"},
      {"overview_saved3_address", "IP"},
      {"overview_sources", "Source1, Source2, Turntable, Source4, Source5, "}}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, OverviewTest, ::testing::ValuesIn(kOverviewCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr
