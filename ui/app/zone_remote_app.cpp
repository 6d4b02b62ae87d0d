#include "zone_remote_app.hpp"

#include <QFont>
#include <QGuiApplication>
#include <QQuickWindow>

// The QML module's type registration. The module lives in a static library without a plugin, so
// the app calls it itself; nothing else would pull it into the link.
void qml_register_types_ZoneRemote();

namespace zr::ui {

namespace {

// Zone and source names are often Chinese; this family covers them.
constexpr const char* kFontFamily = "WenQuanYi Micro Hei";

}  // namespace

ZoneRemoteApp::ZoneRemoteApp(const AppOptions& options)
    : store_(options.storePath),
      log_(options.log),
      world_{store_, network_, {}},
      host_(clock_, log_),
      bridge_(host_),
      driver_(host_) {
  if (!options.phoneAddress.empty()) network_.setOwnAddresses({{options.phoneAddress, true}});
  if (const auto& notice = store_.notice()) {
    log_.write(*notice);
    bridge_.setNotice(QString::fromStdString(*notice));
  }
  registerScenes(host_, world_);
}

ZoneRemoteApp::~ZoneRemoteApp() { driver_.shutdown(); }

QQuickWindow* ZoneRemoteApp::open() {
  QGuiApplication::setFont(QFont(QString::fromLatin1(kFontFamily)));
  host_.loadScene(kMainSceneIndex);

  qml_register_types_ZoneRemote();
  bridge_.attach(engine_);
  engine_.load(QUrl(QStringLiteral("qrc:/ZoneRemote/Main.qml")));
  auto* window = engine_.rootObjects().isEmpty()
                     ? nullptr
                     : qobject_cast<QQuickWindow*>(engine_.rootObjects().first());
  if (!window) return nullptr;
  driver_.watch(window);
  driver_.start();
  return window;
}

}  // namespace zr::ui
