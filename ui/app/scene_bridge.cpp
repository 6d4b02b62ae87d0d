#include "scene_bridge.hpp"

#include <QQmlEngine>

#include "scenes/scenes.hpp"
#include "widget_state.hpp"

namespace zr::ui {

namespace {

constexpr const char* kEngineProperty = "zoneRemoteBridge";

}  // namespace

SceneBridge::SceneBridge(Host& host, QObject* parent) : QObject(parent), host_(host) {
  host_.setSceneObserver([this](Scene* scene) { follow(scene); });
  follow(host_.scene());
}

SceneBridge::~SceneBridge() { host_.setSceneObserver({}); }

void SceneBridge::attach(QQmlEngine& engine) {
  engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

SceneBridge* SceneBridge::create(QQmlEngine* engine, QJSEngine*) {
  auto* bridge = qobject_cast<SceneBridge*>(engine->property(kEngineProperty).value<QObject*>());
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
  Scene* scene = host_.scene();
  for (const std::string& name : changed_)
    if (Widget* widget = scene ? scene->widgets().find(name) : nullptr) publish(*widget);
  changed_.clear();
}

void SceneBridge::unbind() {
  for (const QString& key : widgets_.keys()) widgets_.clear(key);
}

void SceneBridge::publish(const Widget& widget) {
  widgets_.insert(QString::fromStdString(widget.name()), widgetState(widget));
}

Widget* SceneBridge::find(const QString& name) {
  Scene* scene = host_.scene();
  Widget* widget = scene ? scene->widgets().find(name.toStdString()) : nullptr;
  if (!widget) host_.log().write("no widget " + name.toStdString());
  return widget;
}

void SceneBridge::change(Widget& widget, const std::function<void()>& apply) {
  const auto followed = followed_;
  host_.guarded(widget.name(), apply);
  // The change may have loaded another scene, which ends this widget. Shown with the others the
  // change touched, once even when the core changed it too.
  if (followed_ == followed) changed_.insert(widget.name());
  flush();
}

void SceneBridge::call(const QString& operation, const QString& argument) {
  const std::string text = operation.toStdString();
  const auto dot = text.find('.');
  const std::string component = dot == std::string::npos ? kControllerName : text.substr(0, dot);
  const std::string name = dot == std::string::npos ? text : text.substr(dot + 1);
  host_.call(component, name, argument.toStdString());
  flush();
}

void SceneBridge::pointer(const QString& component, const QString& event) {
  const PointerEvent kind = event == QLatin1String("down") ? PointerEvent::Down
                            : event == QLatin1String("up") ? PointerEvent::Up
                                                           : PointerEvent::Exit;
  host_.pointer(component.toStdString(), kind);
  flush();
}

void SceneBridge::setValue(const QString& slider, double value) {
  auto* target = dynamic_cast<Slider*>(find(slider));
  if (!target) return;
  change(*target, [target, value] {
    if (target->enabled()) target->setValue(value);
  });
}

void SceneBridge::setItem(const QString& dropdown, int item) {
  auto* target = dynamic_cast<Dropdown*>(find(dropdown));
  if (!target) return;
  change(*target, [target, item] { target->setItem(item); });
}

void SceneBridge::setText(const QString& widget, const QString& text) {
  Widget* target = find(widget);
  if (!target) return;
  const std::string value = text.toStdString();
  if (auto* label = dynamic_cast<Label*>(target)) {
    change(*label, [label, value] { label->setText(value); });
  } else if (auto* input = dynamic_cast<InputField*>(target)) {
    change(*input, [input, value] {
      if (input->interactable()) input->setText(value);
    });
  }
}

}  // namespace zr::ui
