#include "scene_bridge.hpp"

#include <QQmlEngine>

#include "shown_text.hpp"
#include "widget_state.hpp"

namespace zr::ui {

namespace {

constexpr const char* kEngineProperty = "zoneRemoteBridge";

}  // namespace

SceneBridge::SceneBridge(Host& host, QObject* parent) : QObject(parent), host_(host) {
  noticeTimer_.setSingleShot(true);
  noticeTimer_.setInterval(kNoticeMs);
  connect(&noticeTimer_, &QTimer::timeout, this, &SceneBridge::dismissActionNotice);
  host_.setSceneObserver([this](Scene* scene) { follow(scene); });
  host_.setTeller([this](const std::string& text) { tell(text); });
  follow(host_.scene());
}

SceneBridge::~SceneBridge() {
  host_.setTeller({});
  host_.setSceneObserver({});
}

void SceneBridge::tell(const std::string& text) {
  if (notices_.add(text)) noticeShown();
}

void SceneBridge::attach(QQmlEngine& engine) {
  engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

void SceneBridge::setNotice(const QString& notice) {
  notice_ = notice;
  // Also for a text shown before: it is news again.
  emit noticeChanged();
}

SceneBridge* SceneBridge::of(const QQmlEngine* engine) {
  return engine ? qobject_cast<SceneBridge*>(engine->property(kEngineProperty).value<QObject*>())
                : nullptr;
}

SceneBridge* SceneBridge::create(QQmlEngine* engine, QJSEngine*) {
  SceneBridge* bridge = of(engine);
  // The app owns the bridge; QML must not delete it with the engine.
  if (bridge) QJSEngine::setObjectOwnership(bridge, QJSEngine::CppOwnership);
  return bridge;
}

void SceneBridge::follow(Scene* scene) {
  ++followed_;
  changed_.clear();
  if (scene_ != -1) {
    setScene(-1);
    unbind();
  }
  if (!scene) return;
  bind(*scene);
  setScene(scene->index());
}

void SceneBridge::setScene(int index) {
  if (index == scene_) return;
  scene_ = index;
  emit sceneChanged();
}

void SceneBridge::bind(Scene& scene) {
  WidgetRegistry& registry = scene.widgets();
  QVariantHash all;
  for (Widget* widget : registry.all())
    all.insert(QString::fromStdString(widget->name()), widgetState(*widget));
  // At once: the map's type grows by one property per new name, which costs a rebuild each time.
  widgets_.insert(all);
  registry.setObserver([this](Widget& widget) { publishLater(widget); });
}

void SceneBridge::publishLater(const Widget& widget) {
  // Changes made outside a frame or a call from the screen (a pause, a test) are shown on the
  // next turn of the event loop.
  if (changed_.empty()) QMetaObject::invokeMethod(this, &SceneBridge::flush, Qt::QueuedConnection);
  changed_.insert(widget.name());
}

void SceneBridge::flush() {
  // Showing a widget runs QML bindings, which may call back into the core (a field that loses
  // the keyboard finishes its edit) and so into here, or load another scene.
  std::set<std::string> changed;
  changed.swap(changed_);
  for (const std::string& name : changed) {
    Scene* scene = host_.scene();
    if (Widget* widget = scene ? scene->widgets().find(name) : nullptr) publish(*widget);
  }
}

void SceneBridge::unbind() {
  for (const QString& key : widgets_.keys()) widgets_.clear(key);
}

void SceneBridge::publish(const Widget& widget) {
  widgets_.insert(QString::fromStdString(widget.name()), widgetState(widget));
}

void SceneBridge::report(const QString& source, std::string_view operation,
                         const Outcome& outcome) {
  if (!outcome) return;
  emit failed(source, shownText(*outcome));
  if (notices_.add(noticeFor(operation, *outcome))) noticeShown();
}

QString SceneBridge::actionNotice() const {
  const NoticeQueue::Notice* shown = notices_.shown();
  return shown ? shownText(shown->text) : QString();
}

int SceneBridge::actionNoticeCount() const {
  const NoticeQueue::Notice* shown = notices_.shown();
  return shown ? shown->count : 0;
}

void SceneBridge::dismissActionNotice() {
  if (!notices_.dismiss()) return;
  noticeShown();
}

// Each notice, and each repeat of it, shows for the full time.
void SceneBridge::noticeShown() {
  if (notices_.shown())
    noticeTimer_.start();
  else
    noticeTimer_.stop();
  emit actionNoticeChanged();
}

void SceneBridge::edit(const QString& widget, const EditValue& value) {
  const std::string name = widget.toStdString();
  Scene* scene = host_.scene();
  const Widget* target = scene ? scene->widgets().find(name) : nullptr;
  // Shown under its first name, which QML knows it by.
  const std::string shown = target ? target->name() : std::string();
  const auto followed = followed_;
  const Outcome outcome = applyUserEdit(host_, name, value);
  // The change may have loaded another scene, which ends this widget. Shown with the others the
  // change touched, once even when the core changed it too.
  if (target && followed_ == followed) changed_.insert(shown);
  flush();
  report(widget, name, outcome);
}

void SceneBridge::call(const QString& operation, const QString& argument) {
  const Outcome outcome = host_.call(operation.toStdString(), argument.toStdString());
  flush();
  report(operation, operation.toStdString(), outcome);
}

void SceneBridge::press(const QString& button, const QString& operation, const QString& argument) {
  const Outcome outcome =
      pressControl(host_, button.toStdString(), operation.toStdString(), argument.toStdString());
  flush();
  report(button, operation.toStdString(), outcome);
}

void SceneBridge::pointer(const QString& component, const QString& event) {
  const PointerEvent kind = event == QLatin1String("down") ? PointerEvent::Down
                            : event == QLatin1String("up") ? PointerEvent::Up
                                                           : PointerEvent::Exit;
  const Outcome outcome = host_.pointer(component.toStdString(), kind);
  flush();
  report(component, component.toStdString(), outcome);
}

void SceneBridge::settle() {
  if (frameRunner_) frameRunner_();
}

void SceneBridge::setValue(const QString& slider, double value) { edit(slider, value); }

void SceneBridge::setItem(const QString& dropdown, int item) { edit(dropdown, item); }

void SceneBridge::setText(const QString& widget, const QString& text) {
  edit(widget, text.toStdString());
}

}  // namespace zr::ui
