// What a user does to a widget comes to the same end from every front end: the core's own call,
// a headless script and the screen's bridge refuse a move on a disabled slider or a locked field
// or button alike, and tell a failure with the message the host logged.
#include <QAccessible>
#include <QSignalSpy>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "app_window.hpp"
#include "driver.hpp"
#include "json_lines.hpp"
#include "platform/user_input.hpp"

namespace zr::ui {
namespace {

// An edit of `widget`, or with an `operation` a press of the control that `widget` locks.
struct Action {
  std::string widget;
  EditValue value;
  std::string operation;
};

struct Case {
  const char* name;
  std::function<void(WidgetRegistry&)> arrange;
  Action action;
  Outcome outcome;
  // A widget afterwards, as headless dumps it.
  std::string shows;
  std::string state;
};

// With no device: the volume handler fails to send.
const Case kCases[] = {
    {"a disabled slider refuses a move",
     [](WidgetRegistry& w) { w.get<Slider>("Slider1").setEnabled(false); },
     {"Slider1", 12.0, {}},
     "Slider1 is disabled",
     "Slider1",
     R"({"widget":"Slider1","kind":"slider","value":4.0,"enabled":false})"},
    {"a move the core cannot send is told with the host's message and undone",
     [](WidgetRegistry&) {},
     {"Slider1", 12.0, {}},
     "no link to the device",
     "Slider1",
     R"({"widget":"Slider1","kind":"slider","value":4.0,"enabled":true})"},
    {"a locked field refuses text",
     [](WidgetRegistry& w) { w.get<InputField>("mainInputField_4").setInteractable(false); },
     {"mainInputField_4", std::string("Den"), {}},
     "mainInputField_4 takes no input now",
     "mainInputField_4",
     R"({"widget":"mainInputField_4","kind":"input","text":"","interactable":false})"},
    {"an open field takes text",
     [](WidgetRegistry&) {},
     {"mainInputField_4", std::string("Den"), {}},
     std::nullopt,
     "mainInputField_4",
     R"({"widget":"mainInputField_4","kind":"input","text":"Den","interactable":true})"},
    {"a locked button refuses a press",
     [](WidgetRegistry& w) { w.get<Button>("TT_Balance").setInteractable(false); },
     {"TT_Balance", {}, "Treble_Bass_TRUE"},
     "TT_Balance takes no input now",
     "p1",
     R"({"widget":"p1","kind":"panel","shown":false})"},
    {"a save of a name field left untouched keeps the name",
     [](WidgetRegistry&) {},
     {"Text_b2_2", {}, "min_bt_2"},
     std::nullopt,
     "Text_b2",
     R"({"widget":"Text_b2","kind":"label","text":"ZONE2","colour":[0.0,0.0,0.0,1.0]})"},
    {"an open button's press runs its operation",
     [](WidgetRegistry&) {},
     {"TT_Balance", {}, "Treble_Bass_TRUE"},
     std::nullopt,
     "p1",
     R"({"widget":"p1","kind":"panel","shown":true})"},
};

enum class FrontEnd { Core, Headless, Bridge };

class UserInputTest : public AppWindowTest {
 protected:
  WidgetRegistry& widgets() { return app_->host().scene()->widgets(); }

  // The widgets of every case as the main screen starts with no device, then the case's own.
  // Setting a value runs its handler, which may fail to send.
  void arrange(const Case& c) {
    WidgetRegistry& w = widgets();
    w.get<Slider>("Slider1").setEnabled(true);
    app_->host().guarded("arrange", [&] { w.get<Slider>("Slider1").setValue(4); });
    w.get<InputField>("mainInputField_4").setInteractable(true);
    app_->host().guarded("arrange", [&] { w.get<InputField>("mainInputField_4").setText(""); });
    w.get<Button>("TT_Balance").setInteractable(true);
    w.get<Panel>("p1").setShown(false);
    // As the zone-names sheet opens: the field empty, nothing typed.
    w.get<Label>("Text_b2_2").setText("");
    c.arrange(w);
  }

  Outcome act(FrontEnd frontEnd, const Action& a) {
    switch (frontEnd) {
      case FrontEnd::Core:
        return a.operation.empty() ? applyUserEdit(app_->host(), a.widget, a.value)
                                   : pressControl(app_->host(), a.widget, a.operation);
      case FrontEnd::Headless:
        return headless(a);
      case FrontEnd::Bridge:
        return bridge(a);
    }
    return "no such front end";
  }

  Outcome headless(const Action& a) {
    std::ostringstream out, errors;
    ScriptDriver driver(app_->host(), app_->store(), 60, out);
    std::istringstream script(a.operation.empty()
                                  ? "set " + a.widget + " " + scriptText(a.value) + "\n"
                                  : "press " + a.widget + " " + a.operation + "\n");
    EXPECT_EQ(driver.run(script, errors), 0) << errors.str();
    const auto line = nlohmann::json::parse(out.str());
    if (line.at("ok").get<bool>()) return std::nullopt;
    return line.at("error").get<std::string>();
  }
  static std::string scriptText(const EditValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* item = std::get_if<int>(&value)) return std::to_string(*item);
    return QString::number(std::get<double>(value)).toStdString();
  }

  Outcome bridge(const Action& a) {
    SceneBridge& bridge = app_->bridge();
    QSignalSpy failed(&bridge, &SceneBridge::failed);
    const QString widget = QString::fromStdString(a.widget);
    if (!a.operation.empty())
      bridge.press(widget, QString::fromStdString(a.operation));
    else if (const auto* text = std::get_if<std::string>(&a.value))
      bridge.setText(widget, QString::fromStdString(*text));
    else if (const auto* item = std::get_if<int>(&a.value))
      bridge.setItem(widget, *item);
    else
      bridge.setValue(widget, std::get<double>(a.value));
    if (failed.empty()) return std::nullopt;
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.front().at(0).toString(), widget);
    return failed.front().at(1).toString().toStdString();
  }
};

TEST_F(UserInputTest, EveryFrontEndRefusesAndTellsAlike) {
  // Refusals as described: no reconnect gate in the way.
  open("127.0.172.1", {{"auto_reconnect", "0"}});
  ASSERT_TRUE(waitFor([&] { return onMainScreen(); }));
  const std::pair<FrontEnd, const char*> frontEnds[] = {
      {FrontEnd::Core, "core"}, {FrontEnd::Headless, "headless"}, {FrontEnd::Bridge, "bridge"}};
  for (const Case& c : kCases) {
    for (const auto& [frontEnd, name] : frontEnds) {
      SCOPED_TRACE(std::string(c.name) + ", " + name);
      arrange(c);
      EXPECT_EQ(act(frontEnd, c.action), c.outcome);
      EXPECT_EQ(json_lines::widget(c.shows, *widgets().find(c.shows)).dump(), c.state);
    }
  }
}

// The bridge tells each failure once on the screen, in the user's words: a burst of the same one
// is one notice with its count, a different one waits its turn.
TEST_F(UserInputTest, FailuresReachTheScreenAsOneNoticeAtATime) {
  open("127.0.172.2");
  ASSERT_TRUE(waitFor([&] { return onMainScreen(); }));
  SceneBridge& bridge = app_->bridge();
  QQuickItem* notice = item(QStringLiteral("actionNotice"));
  EXPECT_FALSE(notice->isVisible());

  widgets().get<Slider>("Slider1").setEnabled(true);
  for (double level : {12.0, 13.0, 14.0}) bridge.setValue(QStringLiteral("Slider1"), level);
  widgets().get<Button>("TT_Balance").setInteractable(false);
  bridge.press(QStringLiteral("TT_Balance"), QStringLiteral("Treble_Bass_TRUE"));
  ASSERT_TRUE(waitFor([&] { return notice->isVisible(); }));
  const QString sendFailed = QStringLiteral("Not sent: no connection to the amplifier (3 times)");
  EXPECT_EQ(text(QStringLiteral("actionNoticeText")), sendFailed);
  QAccessibleInterface* told = QAccessible::queryAccessibleInterface(notice);
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->role(), QAccessible::Notification);
  EXPECT_EQ(told->text(QAccessible::Name), sendFailed);
  EXPECT_TRUE(window_->grabWindow().save(QStringLiteral(ZR_SCREENSHOT_DIR "notice.png")));

  click(QStringLiteral("actionNoticeClose"));
  ASSERT_TRUE(waitFor([&] {
    return text(QStringLiteral("actionNoticeText")) == QStringLiteral("Not available now");
  }));
  click(QStringLiteral("actionNoticeClose"));
  EXPECT_TRUE(waitFor([&] { return !notice->isVisible(); }));
}

}  // namespace
}  // namespace zr::ui
