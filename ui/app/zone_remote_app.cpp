#include "zone_remote_app.hpp"

#include <QFont>
#include <QGuiApplication>
#include <QQuickWindow>

#include "desktop_hooks.hpp"
#include "scene_graph_backend.hpp"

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
      apps_(store_, log_, clock_, desktopHooks()),
      world_{store_, network_, {}, apps_, {}},
      host_(clock_, log_),
      bridge_(host_),
      driver_(host_),
      tilt_(host_),
      orientation_(world_.orientation) {
  if (!options.phoneAddress.empty()) network_.setOwnAddresses({{options.phoneAddress, true}});
  if (const auto& notice = store_.notice()) {
    log_.write(*notice);
    bridge_.setNotice(QString::fromStdString(*notice));
  }
  store_.onNotice([this](const std::string& text) {
    log_.write(text);
    // In the bridge's thread, whichever thread saved.
    QMetaObject::invokeMethod(
        &bridge_, [this, notice = QString::fromStdString(text)] { bridge_.setNotice(notice); });
  });
  // Idle while the user is elsewhere: the journal's pages go into the file and the journal is
  // emptied, so what a full disk frees again stays free.
  QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &bridge_,
                   [this](Qt::ApplicationState state) {
                     if (state == Qt::ApplicationActive) return;
                     try {
                       store_.checkpoint();
                     } catch (const StoreError& e) {
                       // The next save says what is wrong, and the next idle tries again.
                       log_.write(std::string("checkpoint: ") + e.what());
                     }
                   });
  driver_.setAfterFrame([this] { bridge_.flush(); });
  bridge_.setFrameRunner([this] { driver_.frameIfDue(); });
  registerScenes(host_, world_);
}

ZoneRemoteApp::~ZoneRemoteApp() { driver_.shutdown(); }

QQuickWindow* ZoneRemoteApp::open() {
  QGuiApplication::setFont(QFont(QString::fromLatin1(kFontFamily)));
  // Scene start and the first frame do not wait for the screens: the link and the first query
  // go out while QML loads.
  host_.loadScene(kMainSceneIndex);
  driver_.start();

  log_.write(chooseSceneGraphBackend());
  qml_register_types_ZoneRemote();
  bridge_.attach(engine_);
  engine_.load(QUrl(QStringLiteral("qrc:/ZoneRemote/Main.qml")));
  auto* window = engine_.rootObjects().isEmpty()
                     ? nullptr
                     : qobject_cast<QQuickWindow*>(engine_.rootObjects().first());
  if (!window) return nullptr;
  driver_.watch(window);
  tilt_.watch(window);
  orientation_.watch(window);
  return window;
}

}  // namespace zr::ui
