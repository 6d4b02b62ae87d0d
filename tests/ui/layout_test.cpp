// The screens fit every window from a small phone to a desktop: no control leaves the window or
// the area it scrolls in, no two controls overlap, and every one is at least a finger wide and
// tall. Run again with QT_SCALE_FACTOR=2 (ctest ui.layout_scale_2), where the same holds.
#include <gtest/gtest.h>

#include <QRectF>
#include <algorithm>
#include <sstream>
#include <vector>

#include "app_window.hpp"

namespace zr::ui {
namespace {

constexpr double kTarget = 48;
// How far a control's focus ring reaches outside it: the ring must show whole too.
constexpr double kRing = 3;
// Rounding of a layout that divides a row in three.
constexpr double kSlack = 0.5;

struct WindowSize {
  int width;
  int height;
};

void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

std::string name(const WindowSize& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// What a finger or the keyboard can act on.
bool isControl(const QQuickItem* item) {
  return item->inherits("zr::ui::AccessibleControl") || item->inherits("QQuickTextInput");
}

// A control, with its rectangle in the coordinates of the area it scrolls in (or the window's).
struct Placed {
  QQuickItem* item;
  QQuickItem* area;
  QRectF rect;
  QRectF inWindow;
};

std::string describe(const Placed& p) {
  std::ostringstream out;
  QString name = p.item->property("name").toString();
  if (name.isEmpty()) name = p.item->objectName();
  if (name.isEmpty() && p.item->parentItem()) name = p.item->parentItem()->objectName();
  out << p.item->metaObject()->className() << " \"" << name.toStdString() << "\" at " << p.rect.x()
      << "," << p.rect.y() << " " << p.rect.width() << "x" << p.rect.height();
  return out.str();
}

class LayoutTest : public AppWindowTest, public ::testing::WithParamInterface<WindowSize> {
 protected:
  void resize(int width, int height) {
    window_->resize(width, height);
    QQuickItem* content = window_->contentItem();
    ASSERT_TRUE(waitFor([&] { return content->width() == width && content->height() == height; }));
    laidOut();
  }

  static QQuickItem* scrollingArea(QQuickItem* item) {
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem())
      if (p->inherits("QQuickFlickable")) return p;
    return nullptr;
  }

  std::vector<Placed> controls(QQuickItem* root) {
    std::vector<Placed> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
      if (!at->isVisible() || at->opacity() == 0) return;
      if (isControl(at)) {
        QQuickItem* area = scrollingArea(at);
        QQuickItem* in =
            area ? area->property("contentItem").value<QQuickItem*>() : window_->contentItem();
        const QRectF own(0, 0, at->width(), at->height());
        found.push_back({at, area, at->mapRectToItem(in, own), at->mapRectToScene(own)});
        return;
      }
      for (QQuickItem* child : at->childItems()) walk(child);
    };
    walk(root);
    return found;
  }

  // Every control under `root` fits, stands clear of the others and is big enough.
  void checkFits(QQuickItem* root, const std::string& what) {
    SCOPED_TRACE(what);
    const std::vector<Placed> placed = controls(root);
    EXPECT_GT(placed.size(), 0u);
    for (const Placed& p : placed) {
      // Across, inside the window; down, inside what its area scrolls over.
      const double width = window_->width();
      const double height =
          p.area ? p.area->property("contentHeight").toDouble() : window_->height();
      EXPECT_TRUE(p.inWindow.left() - kRing >= -kSlack &&
                  p.inWindow.right() + kRing <= width + kSlack)
          << describe(p) << " or its focus ring leaves the window's " << width << " px";
      EXPECT_TRUE(p.rect.top() - kRing >= -kSlack && p.rect.bottom() + kRing <= height + kSlack)
          << describe(p) << " or its focus ring leaves the " << height << " px it scrolls over";
      if (p.area) {
        const QRectF across = p.area->mapRectToScene({0, 0, p.area->width(), p.area->height()});
        EXPECT_TRUE(p.inWindow.left() - kRing >= across.left() - kSlack &&
                    p.inWindow.right() + kRing <= across.right() + kSlack)
            << describe(p) << " or its focus ring is cut by its scrolling area";
      }
      EXPECT_GE(p.rect.width(), kTarget - kSlack) << describe(p);
      EXPECT_GE(p.rect.height(), kTarget - kSlack) << describe(p);
    }
    for (std::size_t i = 0; i < placed.size(); ++i)
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        if (placed[i].area != placed[j].area) continue;
        const QRectF both = placed[i].rect.intersected(placed[j].rect);
        EXPECT_FALSE(both.width() > kSlack && both.height() > kSlack)
            << describe(placed[i]) << " overlaps " << describe(placed[j]);
      }
  }

  // A sheet shorter than the window shows all it holds: its area has nothing to scroll.
  void checkScrollsOnlyWhenTall(QQuickItem* sheet, const std::string& what) {
    SCOPED_TRACE(what);
    const QList<QQuickItem*> areas = sheet->findChildren<QQuickItem*>(Qt::FindChildrenRecursively);
    const auto found = std::find_if(areas.begin(), areas.end(),
                                    [](QQuickItem* i) { return i->inherits("QQuickFlickable"); });
    ASSERT_NE(found, areas.end());
    QQuickItem* area = *found;
    const QQuickItem* card = area->parentItem();
    if (card->height() >= window_->height() - 20 - kSlack) return;
    EXPECT_LE(area->property("contentHeight").toDouble(), area->height() + kSlack)
        << "a sheet " << card->height() << " px tall scrolls";
  }

  void shoot(const std::string& file) {
    EXPECT_TRUE(
        window_->grabWindow().save(kShots + QString::fromStdString(file + scaleSuffix() + ".png")));
  }
  std::string scaleSuffix() const {
    return window_->devicePixelRatio() == 1
               ? ""
               : "@" + std::to_string(int(window_->devicePixelRatio())) + "x";
  }

  const QString kShots = QStringLiteral(ZR_SCREENSHOT_DIR);
};

TEST_P(LayoutTest, MainScreenSheetsAndLandscapePagesFit) {
  const WindowSize size = GetParam();
  open("127.0.46.1");
  ASSERT_TRUE(waitFor([&] { return onMainScreen(); }));
  resize(size.width, size.height);
  checkFits(window_->contentItem(), "main screen at " + name(size));
  shoot("layout_main_" + name(size));

  for (const char* sheet : {"p1", "p2", "p3", "機器名稱面板", "連線名稱面板", "連線存取頁",
                            "自動搜尋確認頁", "quickScanSheet", "allZonesSheet", "P3mobileIP"}) {
    const QString shownSheet = QString::fromUtf8(sheet);
    widget<Panel>(sheet).setShown(true);
    ASSERT_TRUE(waitFor([&] { return shown(shownSheet); })) << sheet;
    laidOut();
    checkFits(item(shownSheet), std::string("sheet ") + sheet + " at " + name(size));
    checkScrollsOnlyWhenTall(item(shownSheet), std::string("sheet ") + sheet + " at " + name(size));
    shoot(std::string("layout_") + sheet + "_" + name(size));
    widget<Panel>(sheet).setShown(false);
    ASSERT_TRUE(waitFor([&] { return !shown(shownSheet); }));
  }

  app_->bridge().call(QStringLiteral("手機翻轉.手機側翻"));
  ASSERT_TRUE(waitFor([&] { return app_->bridge().scene() == kOverviewSceneIndex; }));
  // A phone turned on its side; a desktop window keeps its shape.
  resize(std::max(size.width, size.height), std::min(size.width, size.height));
  checkFits(window_->contentItem(), "overview at " + name(size));
  shoot("layout_overview_" + name(size));

  // The gestures page, the other landscape page, reached from the main screen.
  app_->bridge().call(QStringLiteral("手機翻轉.手機正向"));
  ASSERT_TRUE(waitFor([&] { return onMainScreen(); }));
  app_->bridge().call(QStringLiteral("切換場景2"));
  ASSERT_TRUE(waitFor([&] { return app_->bridge().scene() == kGesturesSceneIndex; }));
  resize(std::max(size.width, size.height), std::min(size.width, size.height));
  checkFits(window_->contentItem(), "gestures page at " + name(size));
  shoot("layout_shortcuts_" + name(size));
}

INSTANTIATE_TEST_SUITE_P(Sizes, LayoutTest,
                         ::testing::Values(WindowSize{320, 640}, WindowSize{360, 800},
                                           WindowSize{412, 915}, WindowSize{1280, 800},
                                           WindowSize{800, 360}),
                         [](const auto& info) { return name(info.param); });

}  // namespace
}  // namespace zr::ui
