/*
 * Checks that RoundedBox draws exactly what a plain Rectangle of the same look draws. Each test
 * builds a QML window whose left half holds the Rectangle and whose right half holds the
 * RoundedBox, grabs it once both are set, and compares pixel (x, y) with the one half a window to
 * the right. The parameterized test also looks at the box's child items to tell which way it was
 * drawn, and the last test changes the width after a first frame.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>
#include <memory>
#include <ostream>

// Qt's build tools generate this function for the ZoneRemote QML module; calling it registers the
// types that the QML below imports.
void qml_register_types_ZoneRemote();

namespace zr::ui {
namespace {

struct Box {
  const char* name;
  double x, width, height, corner;
  const char* fill;
  const char* edge;
  int edgeWidth;
  // Whether the box draws with a shared picture rather than a Rectangle inside.
  bool shared;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// struct's raw bytes.
void PrintTo(const Box& box, std::ostream* os) { *os << box.name; }

class RoundedBoxTest : public ::testing::TestWithParam<Box> {};

// A RoundedBox beside a Rectangle of the same look, over the screen's background, must draw the
// same pixels on the software scene graph, and share its corners wherever it can.
TEST_P(RoundedBoxTest, DrawsTheSamePixelsAsARectangle) {
  const Box& b = GetParam();
  qml_register_types_ZoneRemote();
  QQmlEngine engine;
  QQmlComponent component(&engine);
  // Half the window's width, kept whole so that both shapes sit at the same fraction of a pixel.
  // For x 5 and width 97.4 the sum 102.4 rounds up to 103, giving a span of 113 and a window 226
  // wide.
  const int span = static_cast<int>(std::ceil(b.x + b.width)) + 10;
  const auto place = [&](int offset) {
    return QStringLiteral("x: %1; y: 5; width: %2; height: %3;")
        .arg(b.x + offset)
        .arg(b.width)
        .arg(b.height);
  };
  // Each arg() fills every place with the lowest number left, so the calls must follow the
  // numbering; %4 to %7 appear twice and give both shapes the same look.
  const QString qml =
      QStringLiteral(
          "import QtQuick\nimport ZoneRemote\nWindow {\n width: %1; height: %2; color: "
          "\"#0d141b\"; "
          "visible: true\n"
          " Rectangle { %3 radius: %4; color: \"%5\"; border.color: \"%6\"; border.width: %7 }\n"
          " RoundedBox { objectName: \"box\"; %8 corner: %4; fill: \"%5\"; edge: \"%6\"; "
          "edgeWidth: %7 }\n}\n")
          .arg(2 * span)
          .arg(static_cast<int>(std::ceil(b.height)) + 10)
          .arg(place(0))
          .arg(b.corner)
          .arg(QString::fromLatin1(b.fill), QString::fromLatin1(b.edge))
          .arg(b.edgeWidth)
          .arg(place(span));
  component.setData(qml.toUtf8(), QUrl());
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << qPrintable(component.errorString());
  auto* window = qobject_cast<QQuickWindow*>(root.get());
  ASSERT_NE(window, nullptr);
  const QImage shot = window->grabWindow().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(shot.isNull());

  // Both shapes start at least 5 pixels in, so the corner pixel is bare background. Without the
  // check on drawn, two empty halves would match and pass.
  const QRgb background = shot.pixel(0, 0);
  bool drawn = false;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < span; ++x) {
      ASSERT_EQ(shot.pixel(x, y), shot.pixel(x + span, y)) << "at " << x << "," << y;
      drawn = drawn || shot.pixel(x, y) != background;
    }
  EXPECT_TRUE(drawn);
  auto* box = root->findChild<QQuickItem*>(QStringLiteral("box"));
  ASSERT_NE(box, nullptr);
  // An empty child list means the shared picture was used; a Rectangle inside would be listed as a
  // child.
  EXPECT_EQ(box->childItems().isEmpty(), b.shared);
}

// The last two cases expect the Rectangle: an edge of 4 around a corner of 2, and a corner of 0. A
// radius that is merely too large, such as 16 on a height of 6, still shares.
INSTANTIATE_TEST_SUITE_P(
    Looks, RoundedBoxTest,
    ::testing::Values(
        Box{"card", 5, 200, 80, 18, "#16212c", "#243241", 1, true},
        Box{"flat_button_wider_than_its_text", 5, 97.4, 48, 12, "#223140", "#243241", 1, true},
        Box{"at_half_a_pixel", 5.5, 60.5, 30.5, 10, "#0f1821", "#5ec8ff", 3, true},
        Box{"focus_ring", 5, 118, 74, 19, "transparent", "#5ec8ff", 3, true},
        Box{"circle", 5, 10, 10, 5, "#a8ed00", "transparent", 0, true},
        Box{"pill", 5, 112, 48, 24, "#223140", "#a8ed00", 2, true},
        Box{"radius_past_half_the_side", 5, 40, 6, 16, "#2a3744", "transparent", 0, true},
        Box{"thin_fill", 5, 3, 6, 3, "#a8ed00", "transparent", 0, true},
        Box{"translucent_fill", 5, 80, 40, 10, "#80ffffff", "#243241", 1, true},
        Box{"edge_wider_than_the_corner", 5, 60, 30, 2, "#16212c", "#a8ed00", 4, false},
        Box{"square", 5, 60, 30, 0, "#16212c", "#a8ed00", 1, false}),
    [](const ::testing::TestParamInfo<Box>& info) { return std::string(info.param.name); });

// A box that narrows past its corners is drawn by a Rectangle from then on, and its shared
// picture goes: the two halves still match.
TEST(RoundedBoxChangeTest, ABoxTooNarrowForItsCornersDrawsOnlyAsARectangle) {
  qml_register_types_ZoneRemote();
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData(
      "import QtQuick\nimport ZoneRemote\nWindow {\n width: 120; height: 40; color: \"#0d141b\"; "
      "visible: true\n"
      " Rectangle { objectName: \"plain\"; x: 5; y: 5; width: 40; height: 30; radius: 6; "
      "color: \"#a8ed00\" }\n"
      " RoundedBox { objectName: \"box\"; x: 65; y: 5; width: 40; height: 30; corner: 6; "
      "fill: \"#a8ed00\" }\n}\n",
      QUrl());
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << qPrintable(component.errorString());
  auto* window = qobject_cast<QQuickWindow*>(root.get());
  ASSERT_NE(window, nullptr);
  // Renders once at width 40, so that the change to 1, far below the two corners' 12, happens to a
  // box already drawn.
  window->grabWindow();
  for (const char* name : {"plain", "box"})
    root->findChild<QQuickItem*>(QString::fromLatin1(name))->setWidth(1);
  const QImage shot = window->grabWindow().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(shot.pixel(x, y), shot.pixel(x + 60, y)) << "at " << x << "," << y;
}

}  // namespace
}  // namespace zr::ui
