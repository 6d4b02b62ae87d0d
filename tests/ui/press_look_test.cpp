#include <gtest/gtest.h>

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>
#include <memory>
#include <ostream>

void qml_register_types_ZoneRemote();

namespace zr::ui {
namespace {

struct Control {
  const char* name;
  double x, width, height, corner, opacity;
};

void PrintTo(const Control& c, std::ostream* os) { *os << c.name; }

class PressLookTest : public ::testing::TestWithParam<Control> {};

// A held or focused control as PressLook draws it, beside the same control drawn by a wash and a
// ring of rounded boxes, through every change of held and focused in turn: the same pixels on the
// software scene graph each time, and no item inside before a part first shows.
TEST_P(PressLookTest, DrawsTheWashAndTheRingAsRoundedBoxesDo) {
  const Control& c = GetParam();
  qml_register_types_ZoneRemote();
  QQmlEngine engine;
  QQmlComponent component(&engine);
  const int span = static_cast<int>(std::ceil(c.x + c.width)) + 20;
  const auto control = [&](int offset, const QString& look) {
    return QStringLiteral(
               " Item { opacity: %1; x: %2; y: 10; width: %3; height: %4\n"
               "  RoundedBox { anchors.fill: parent; corner: %5; fill: \"#223140\"; "
               "edge: \"#243241\"; edgeWidth: 1 }\n%6 }\n")
        .arg(c.opacity)
        .arg(c.x + offset)
        .arg(c.width)
        .arg(c.height)
        .arg(c.corner)
        .arg(look);
  };
  const QString boxes = QStringLiteral(
                            "  RoundedBox { anchors.fill: parent; corner: %1; fill: \"#ffffff\"; "
                            "opacity: 0.14; visible: window.held }\n"
                            "  RoundedBox { anchors.fill: parent; anchors.margins: -3; corner: "
                            "%1 + 3; fill: \"transparent\"; edge: \"#5ec8ff\"; edgeWidth: 3; "
                            "visible: window.focused }\n")
                            .arg(c.corner);
  const QString look = QStringLiteral(
                           "  PressLook { objectName: \"look\"; anchors.fill: parent; corner: %1; "
                           "pressed: window.held; focused: window.focused; ring: \"#5ec8ff\"; "
                           "reach: 3 }\n")
                           .arg(c.corner);
  const QString qml = QStringLiteral(
                          "import QtQuick\nimport ZoneRemote\nWindow {\n id: window\n"
                          " property bool held: false\n property bool focused: false\n"
                          " width: %1; height: %2; color: \"#0d141b\"; visible: true\n%3%4}\n")
                          .arg(2 * span)
                          .arg(static_cast<int>(std::ceil(c.height)) + 20)
                          .arg(control(0, boxes), control(span, look));
  component.setData(qml.toUtf8(), QUrl());
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << qPrintable(component.errorString());
  auto* window = qobject_cast<QQuickWindow*>(root.get());
  ASSERT_NE(window, nullptr);
  auto* pressLook = root->findChild<QQuickItem*>(QStringLiteral("look"));
  ASSERT_NE(pressLook, nullptr);

  struct State {
    bool held, focused;
  };
  bool shown = false;
  // Each part comes and goes while the other shows and while it does not.
  for (const State s : {State{false, false}, State{false, true}, State{true, true},
                        State{true, false}, State{false, false}, State{true, false},
                        State{true, true}, State{false, true}, State{false, false}}) {
    root->setProperty("held", s.held);
    root->setProperty("focused", s.focused);
    const QImage shot = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    const std::string state =
        std::string(s.held ? "held" : "not held") + ", " + (s.focused ? "focused" : "not focused");
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < span; ++x)
        ASSERT_EQ(shot.pixel(x, y), shot.pixel(x + span, y)) << state << ", at " << x << "," << y;
    // Nothing is made for a part before it first shows.
    shown = shown || s.held || s.focused;
    if (!shown) {
      EXPECT_TRUE(pressLook->childItems().isEmpty()) << state;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PressLookTest,
    ::testing::Values(Control{"flat_button", 5, 97.4, 48, 12, 1},
                      Control{"zone_button", 5, 112, 68, 16, 1},
                      Control{"unit_pill", 5, 120, 44, 22, 1},
                      Control{"at_half_a_pixel", 5.5, 60.5, 30.5, 10, 1},
                      Control{"disabled", 5, 97, 56, 12, 0.4},
                      // Too narrow for its corners: drawn by rounded boxes while it shows.
                      Control{"too_narrow", 5, 1, 44, 12, 1}),
    [](const ::testing::TestParamInfo<Control>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr::ui
