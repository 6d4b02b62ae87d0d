#pragma once

#include <gtest/gtest.h>

#include <QtQuickTest/quicktest.h>
#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "controller/control_v1.hpp"
#include "platform/sqlite_store.hpp"
#include "scenes/scenes.hpp"
#include "zone_remote_app.hpp"

namespace zr::ui {

using Seeds = std::vector<std::pair<std::string, std::string>>;

inline constexpr int kWaitMilliseconds = 10000;
inline const QString kArt = QStringLiteral("qrc:/ZoneRemote/art/");

// The app on a fresh store, its window offscreen and its frames on the app's own timer.
class AppWindowTest : public ::testing::Test {
 protected:
  // `address` is where the app looks for the amplifier; it is also the phone's address.
  void open(const std::string& address, const Seeds& extra = {}) {
    ASSERT_TRUE(dir_.isValid());
    const std::string path = dir_.filePath(QStringLiteral("settings.db")).toStdString();
    {
      SqliteStore store(path);
      store.write("IP_CK", address);
      // Described behaviour: no live refresh unless `extra` asks for it.
      store.write("live_refresh", "0");
      for (const auto& [key, value] : extra) store.write(key, value);
      store.save();
    }
    app_ = std::make_unique<ZoneRemoteApp>(AppOptions{path, address, {}});
    window_ = app_->open();
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  }

  // Rows and columns place their items when the window next polishes: a sheet just made has
  // every row at the top until then, so a point is taken only once they are placed.
  void laidOut() { ASSERT_TRUE(QQuickTest::qWaitForPolish(window_)); }

  // Throws for an item the screen does not have, which fails the test.
  QQuickItem* item(const QString& name) {
    QQuickItem* found = find(window_->contentItem(), name);
    if (!found) throw std::runtime_error("no item " + name.toStdString());
    return found;
  }
  // Through the visual tree, which also holds what repeaters and loaders make.
  static QQuickItem* find(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
      if (QQuickItem* found = find(child, name)) return found;
    return nullptr;
  }
  // A sheet exists only while it is shown, so a closed one is not found at all.
  bool shown(const QString& name) {
    QQuickItem* found = find(window_->contentItem(), name);
    return found && found->isVisible();
  }
  // Makes what every loader holds, shown or not, so a walk over the items sees every control;
  // a sheet made this way stays hidden until its panel is shown.
  void makeEveryLoaded() {
    std::function<void(QQuickItem*)> activate = [&](QQuickItem* at) {
      if (at->inherits("QQuickLoader")) at->setProperty("active", true);
      for (QQuickItem* child : at->childItems()) activate(child);
    };
    activate(window_->contentItem());
  }
  QString source(const QString& image) {
    return item(image)->property("source").toUrl().toString();
  }
  QString text(const QString& label) { return item(label)->property("text").toString(); }
  QColor colour(const QString& label) { return item(label)->property("color").value<QColor>(); }

  // A click area's own switch; an item's enabled flag does not show it.
  bool clickable(const QString& name) { return item(name)->property("enabled").toBool(); }

  void click(const QString& name) { clickAt(item(name)); }
  // Every sheet has its own close button: this one is the one on `panel`.
  void clickIn(const QString& panel, const QString& name) {
    QQuickItem* target = find(item(panel), name);
    if (!target)
      throw std::runtime_error("no item " + name.toStdString() + " on " + panel.toStdString());
    clickAt(target);
  }
  void clickAt(QQuickItem* target) {
    laidOut();
    const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
    QTest::mouseClick(window_, Qt::LeftButton, {}, centre.toPoint());
  }
  // Scrolls the main screen until `name` is inside the window.
  void reveal(const QString& name) {
    QQuickItem* target = item(name);
    if (QQuickItem* flickable = scrolling(target)) {
      auto* content = flickable->property("contentItem").value<QQuickItem*>();
      flickable->setProperty("contentY",
                             std::max(0.0, target->mapToItem(content, {0, 0}).y() - 200));
    }
  }
  // Scrolls the main screen back to its top.
  void scrollToTop() {
    if (QQuickItem* flickable = scrolling(item("b1_button")))
      flickable->setProperty("contentY", 0.0);
  }
  // The scrolling area that holds `inside`, if one does.
  static QQuickItem* scrolling(QQuickItem* inside) {
    for (QQuickItem* p = inside->parentItem(); p; p = p->parentItem())
      if (p->inherits("QQuickFlickable")) return p;
    return nullptr;
  }
  QPoint centre(const QString& name) {
    laidOut();
    QQuickItem* target = item(name);
    return target->mapToScene({target->width() / 2, target->height() / 2}).toPoint();
  }

  // Where the slider's handle sits at `value`.
  QPoint sliderPoint(const QString& name, double value) {
    laidOut();
    QQuickItem* slider = item(name);
    const double from = slider->property("from").toDouble();
    const double to = slider->property("to").toDouble();
    const double left = slider->property("leftPadding").toDouble();
    const double extent = slider->property("availableWidth").toDouble();
    const double handle = slider->property("handle").value<QQuickItem*>()->width();
    const double x = left + handle / 2 + (value - from) / (to - from) * (extent - handle);
    return slider->mapToScene({x, slider->height() / 2}).toPoint();
  }

  void drag(const QString& slider, double fromValue, double toValue) {
    const QPoint start = sliderPoint(slider, fromValue);
    const QPoint end = sliderPoint(slider, toValue);
    QTest::mousePress(window_, Qt::LeftButton, {}, start);
    QTest::mouseMove(window_, end);
    QTest::mouseRelease(window_, Qt::LeftButton, {}, end);
  }

  static bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, kWaitMilliseconds);
  }

  template <class W>
  W& widget(const std::string& name) {
    return app_->host().scene()->widgets().get<W>(name);
  }
  std::string picture(const std::string& image) { return widget<Image>(image).picture(); }
  control_v1& controller() {
    return *dynamic_cast<control_v1*>(app_->host().scene()->component(kControllerName));
  }
  bool onMainScreen() { return app_->host().sceneIndex() == kMainSceneIndex; }

  QTemporaryDir dir_;
  std::unique_ptr<ZoneRemoteApp> app_;
  QQuickWindow* window_ = nullptr;
};

}  // namespace zr::ui
