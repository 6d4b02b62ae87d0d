// Every control on every screen calls an operation that its scene really has: a control whose
// operation is missing does nothing but write "no operation" to the debug log. And each calls the
// operation it is for: a control bound to another existing operation is no better.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>
#include <string_view>

#include "app_window.hpp"

namespace zr::ui {
namespace {

// Properties through which the QML names what a control calls.
const char* const kCallProperties[] = {"operation", "finished", "closeOperation"};
// A held press goes to a component's pointer events, not to an operation.
constexpr const char* kPointerProperty = "hold";

// An empty operation: only the component must exist.
using Call = OperationName;

std::string describe(const Call& call) {
  return call.operation.empty() ? call.component : call.component + "." + call.operation;
}

class OperationsTest : public AppWindowTest {
 protected:
  // As the bridge's calls name them.
  Call parse(const std::string& text) { return app_->host().operationName(text); }
  bool exists(const Call& call) {
    Component* component = app_->host().scene()->component(call.component);
    return component && (call.operation.empty() || component->operation(call.operation));
  }

  // What the controls of the screen shown now call, each with its item for the message.
  void collect(QQuickItem* item, std::vector<std::pair<std::string, Call>>& calls) {
    const std::string where = item->objectName().toStdString();
    for (const char* property : kCallProperties) {
      const QString value = item->property(property).toString();
      if (!value.isEmpty()) calls.emplace_back(where, parse(value.toStdString()));
    }
    const QString held = item->property(kPointerProperty).toString();
    if (!held.isEmpty()) calls.emplace_back(where, Call{held.toStdString(), {}});
    for (QQuickItem* child : item->childItems()) collect(child, calls);
  }

  // Shows scene `index` and lists every control call it cannot carry out.
  std::vector<std::string> missingOn(int index, std::size_t& checked) {
    app_->host().loadScene(index);
    EXPECT_TRUE(waitFor([&] { return app_->host().sceneIndex() == index; }));
    QTest::qWait(50);
    makeEveryLoaded();
    std::vector<std::pair<std::string, Call>> calls;
    collect(window_->contentItem(), calls);
    checked += calls.size();
    std::vector<std::string> missing;
    for (const auto& [where, call] : calls)
      if (!exists(call)) missing.push_back(describe(call) + " (from " + where + ")");
    seen_.push_back(index);
    for (const auto& [text, call] : literals_)
      if (exists(call)) found_.insert(text);
    return missing;
  }

  // Calls written out in the QML's own handlers rather than in a control's property.
  void readLiterals() {
    const QRegularExpression pattern(QStringLiteral(R"(Bridge\.(call|pointer)\("([^"]+)\")"));
    QDirIterator files(QStringLiteral(":/ZoneRemote"), {QStringLiteral("*.qml")});
    while (files.hasNext()) {
      QFile file(files.next());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      for (const auto& match : pattern.globalMatch(text)) {
        const std::string name = match.captured(2).toStdString();
        literals_[name] =
            match.captured(1) == QStringLiteral("pointer") ? Call{name, {}} : parse(name);
      }
    }
  }

  // What a control is for: the core widget it shows (its own or its wrapper's), else what a
  // screen reader calls it; a sheet by its own name. Empty for an item that only hands its
  // operation to a control inside it.
  static std::string purpose(QQuickItem* item) {
    for (QQuickItem* at = item; at; at = at->parentItem())
      if (const QString w = at->property("widget").toString(); !w.isEmpty()) return w.toStdString();
    if (item->property("closeOperation").isValid()) return item->objectName().toStdString();
    return item->property("accessibleName").toString().toStdString();
  }
  // The key under which a Close button is listed, before its sheet's close operation.
  static constexpr std::string_view kCloses = "closes:";
  // The close operation of the sheet `item` is on.
  static QString sheetClose(QQuickItem* item) {
    for (QQuickItem* at = item->parentItem(); at; at = at->parentItem())
      if (const QString close = at->property("closeOperation").toString(); !close.isEmpty())
        return close;
    return {};
  }
  // Every control of the screen shown now: what it is for, and what it calls.
  void controls(QQuickItem* item, std::vector<std::pair<std::string, std::string>>& found) {
    const std::string what = purpose(item);
    for (const char* property : {"operation", "finished", "closeOperation", kPointerProperty}) {
      const QString value = item->property(property).toString();
      if (value.isEmpty() || what.empty()) continue;
      // A Close button closes the sheet it is on, whatever the sheet is called.
      const std::string key =
          what.starts_with("Close") ? std::string(kCloses) + sheetClose(item).toStdString() : what;
      const std::string call = std::string(property) == kPointerProperty
                                   ? "hold " + value.toStdString()
                                   : describe(parse(value.toStdString()));
      found.emplace_back(key, call);
    }
    for (QQuickItem* child : item->childItems()) controls(child, found);
  }

  std::map<std::string, Call> literals_;
  std::set<std::string> found_;
  std::vector<int> seen_;
};

// What each control is for, and the one call that does it; \1 is the number in the purpose.
struct Purpose {
  const char* pattern;
  const char* call;
};
const Purpose kPurposes[] = {
    {R"(Zone (\d) .*)", "control_v1.b\\1_button"},
    {R"(Zone \d .*)", "hold OnButtonPressed"},
    {R"(Selected zone.*)", "control_v1.b11_button"},
    {"ALL ZONES", "control_v1.b7_button"},
    {"ALL ON", "control_v1.b8_button"},
    {"ALL OFF", "control_v1.b9_button"},
    {"PARTY", "control_v1.b10_button"},
    {"masterbutton01", "control_v1.MASTER_machine"},
    {"masterbutton02", "control_v1.SLAVE1_machine"},
    {"masterbutton03", "control_v1.SLAVE2_machine"},
    {"masterbutton0\\d", "hold OnButtonPressed01_units"},
    {R"(zonepickS(\d))", "control_v1.切換\\1"},
    {"POWER", "control_v1.POWER_BUTTON"},
    {"MUTE", "control_v1.Mute_control"},
    {"Tone", "control_v1.Treble_Bass_TRUE"},
    {"Source", "control_v1.Treble1_Bass_TRUE"},
    {R"(Source (\d))", "control_v1.source\\1_1_CK"},
    {R"(mainInputField_(\d))", "control_v1.source\\1_CK"},
    {R"(Text_b(\d)_2)", "control_v1.min_bt_\\1"},
    {R"(Save the name of zone (\d))", "control_v1.min_bt_\\1"},
    {"Rename zones", "OnButtonPressed.open"},
    {"Search", "control_v1.啟動提示視窗"},
    {"Try now", "control_v1.linkTryNow"},
    {"Start the search", "control_v1.自動連線"},
    {"Connect", "control_v1.Manually"},
    {R"(Slot (\d), .*)", "control_v1.Manually_IP0\\1"},
    {R"(Slot \d, .*)", "hold OnButtonPressed01_slots"},
    {"Names of the result slots", "OnButtonPressed01_slots.open"},
    {R"(IP(\d)_NAME_write_text)", "修改名稱.IP_NAME\\1"},
    {R"(Save the name of slot (\d))", "修改名稱.IP_NAME\\1"},
    {"Names of the amplifier and its units", "OnButtonPressed01_units.open"},
    {R"(目標名稱0\d)", "修改名稱.更新IP名稱"},
    {R"(Save the name of unit \d)", "修改名稱.更新IP名稱"},
    {"設備名稱_write_text", "修改名稱2.修正名稱"},
    {"Save the name of the amplifier", "修改名稱2.修正名稱"},
    {"設備位置_write_text", "修改名稱3.修正名稱"},
    {"Save the name of the amplifier's place", "修改名稱3.修正名稱"},
    {"Saved connections", "連線存取.open"},
    {R"(name_0(\d))", "連線存取.modifyDATA_name0\\1"},
    {R"(IPname_0(\d))", "連線存取.modifyDATA_IPname0\\1"},
    {R"(Connect to saved connection (\d))", "連線存取.Manual_connection_0\\1"},
    {"Scan all|Scan again", "QuickScan.scan"},
    {"Cancel", "QuickScan.cancel"},
    {"Next devices", "QuickScan.next"},
    {"Previous devices", "QuickScan.previous"},
    {"Next zone", "Example_Hand.Right_1"},
    {"Previous zone", "Example_Hand.Left_1"},
    {"This phone", "control_v1.mobile_phone_ck_BT"},
    {"Reconnect", "control_v1.切換場景01"},
    {"Shortcuts", "control_v1.切換場景2"},
    {"Overview", "手機翻轉.手機側翻"},
    {"‹ Back", "手機翻轉.手機正向"},
    {"Quit Zone Remote", "ExitButton.quit"},
    {"Get the companion app", "control_v1.呼叫安卓app"},
    {"Streaming app", "control_v1.APPCK"},
    {"P3mobileIP|p1|p2|p3", "control_v1.Treble_Bass_FALSE"},
    {"quickScanSheet", "QuickScan.close"},
    {"Every zone of this unit at a glance", "AllZones.open"},
    {"Select .*", "AllZones.select"},
    {"Power of .*", "AllZones.power"},
    {"allZonesSheet", "AllZones.close"},
    {"機器名稱面板|連線名稱面板", "修改名稱.close"},
    {"自動搜尋確認頁", "control_v1.關閉提示視窗"},
    {"連線存取頁", "連線存取.close"},
};

// The calls a control for `purpose` may make; empty for a purpose no row names.
std::set<std::string> expectedCalls(const std::string& purpose) {
  std::set<std::string> calls;
  const QString text = QString::fromStdString(purpose);
  for (const Purpose& row : kPurposes) {
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QString::fromUtf8(row.pattern)));
    if (const auto match = pattern.match(text); match.hasMatch()) {
      QString call = QString::fromUtf8(row.call);
      if (match.lastCapturedIndex() >= 1) call.replace(QStringLiteral("\\1"), match.captured(1));
      calls.insert(call.toStdString());
    }
  }
  return calls;
}

TEST_F(OperationsTest, EveryControlOnEveryScreenCallsAnOperationItsSceneHas) {
  open("127.0.171.1");
  readLiterals();
  ASSERT_FALSE(literals_.empty());

  std::size_t checked = 0;
  for (int index : {kMainSceneIndex, kOverviewSceneIndex, kGesturesSceneIndex, kPauseSceneIndex}) {
    SCOPED_TRACE("scene " + std::to_string(index));
    EXPECT_EQ(missingOn(index, checked), std::vector<std::string>{});
  }
  // A walk that found nothing would pass for the wrong reason.
  EXPECT_GT(checked, 100u);

  std::vector<std::string> unresolved;
  for (const auto& [text, call] : literals_)
    if (!found_.count(text)) unresolved.push_back(text);
  EXPECT_EQ(unresolved, std::vector<std::string>{});
}

TEST_F(OperationsTest, EveryControlCallsTheOperationItIsFor) {
  open("127.0.171.1");
  std::vector<std::pair<std::string, std::string>> found;
  for (int index : {kMainSceneIndex, kOverviewSceneIndex, kGesturesSceneIndex, kPauseSceneIndex}) {
    app_->host().loadScene(index);
    ASSERT_TRUE(waitFor([&] { return app_->host().sceneIndex() == index; }));
    QTest::qWait(50);
    makeEveryLoaded();
    controls(window_->contentItem(), found);
  }
  ASSERT_GT(found.size(), 100u);
  std::vector<std::string> wrong;
  for (const auto& [purpose, call] : found) {
    // A Close button calls whatever its sheet closes with, which the sheet's own row checks.
    if (purpose.starts_with(kCloses)) {
      if (describe(parse(purpose.substr(kCloses.size()))) != call)
        wrong.push_back(purpose + " -> " + call);
      continue;
    }
    if (!expectedCalls(purpose).count(call)) wrong.push_back(purpose + " -> " + call);
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

}  // namespace
}  // namespace zr::ui
