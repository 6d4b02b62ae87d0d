#include <gtest/gtest.h>

#include <string>

#include "platform/user_input.hpp"
#include "settings/keys.hpp"
#include "support/memory_app.hpp"

namespace zr {
namespace {

// A name field, the save that keeps what was typed into it, where it is kept and the label
// that shows it.
struct NameField {
  const char* field;
  const char* save;
  const char* argument;
  std::string (*key)(testing::TestApp& app);
  const char* shown;
};

void PrintTo(const NameField& t, std::ostream* os) { *os << t.field; }

std::string address(testing::TestApp& app) { return app.text("mobileIP1"); }

const NameField kFields[] = {
    {"Text_b2_2", "min_bt_2", "", [](auto&) { return settings::zoneNameKey("1", 2); }, "Text_b2"},
    {"目標名稱02", "修改名稱.更新IP名稱", "2",
     [](auto& app) { return settings::unitNameKey(address(app), 2); }, "s1"},
    {"IP1_NAME_write_text", "修改名稱.IP_NAME1", "",
     [](auto& app) { return settings::slotNameKey(app.text("IP1_NAME"), 1); }, "IP1_NAME_text"},
    {"設備名稱_write_text", "修改名稱2.修正名稱", "",
     [](auto& app) {
       return settings::labelRecordKey(address(app), settings::kLabelRecordInfix2, 1);
     },
     "設備名稱"},
    {"mainInputField_3", "source3_CK", "", [](auto&) { return settings::sourceNameKey(3); },
     "source3"},
    {"name_02", "連線存取.modifyDATA_name02", "", [](auto&) { return settings::savedNameKey(2); },
     "name02"},
    {"IPname_02", "連線存取.modifyDATA_IPname02", "",
     [](auto&) { return settings::savedAddressKey(2); }, "IPname02"},
};

class NameFieldTest : public testing::LinkedAppTest,
                      public ::testing::WithParamInterface<NameField> {
 protected:
  void type(const std::string& text) {
    ASSERT_EQ(applyUserEdit(app.host, GetParam().field, text), std::nullopt);
  }
  void save() {
    const NameField& t = GetParam();
    ASSERT_EQ(app.host.call(t.save, t.argument), std::nullopt);
    app.frames(1);
  }
  // As a panel opening fills its fields.
  void emptiedByTheScreen() {
    struct Empty {
      void operator()(Label& w) const { w.setText(""); }
      void operator()(InputField& w) const { w.setText(""); }
      void operator()(Widget&) const { FAIL() << "not a text field"; }
    };
    visitWidget(*app.host.scene()->widgets().find(GetParam().field), Empty{});
  }
  std::string stored() { return store.saved().at(GetParam().key(app)); }
  std::string shown() { return app.text(GetParam().shown); }
};

TEST_P(NameFieldTest, OnlyATypedNameIsKeptAndShownAtOnce) {
  type("Porch");
  save();
  EXPECT_EQ(stored(), "Porch");
  EXPECT_EQ(shown(), "Porch");

  // Saved again without typing, and with the field emptied by the screen rather than the user.
  save();
  EXPECT_EQ(stored(), "Porch");
  emptiedByTheScreen();
  save();
  EXPECT_EQ(stored(), "Porch");
  EXPECT_EQ(shown(), "Porch");

  // A user who empties the field and confirms gets the empty name.
  type("");
  save();
  EXPECT_EQ(stored(), "");
  EXPECT_EQ(shown(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryNameField, NameFieldTest, ::testing::ValuesIn(kFields));

}  // namespace
}  // namespace zr
