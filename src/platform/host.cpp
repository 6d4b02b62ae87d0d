#include "platform/host.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace zr {

const Component::Operation* Component::operation(const std::string& name) const {
  auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second;
}

std::vector<std::string> Component::operationNames() const {
  std::vector<std::string> names;
  for (const auto& [name, op] : operations_) names.push_back(name);
  return names;
}

void Component::expose(const std::string& name, Operation operation) {
  operations_[name] = std::move(operation);
}

void Component::expose(const std::string& name, std::function<void()> operation) {
  operations_[name] = [op = std::move(operation)](const std::string&) { op(); };
}

Component* Scene::component(const std::string& name) const {
  for (const auto& [n, c] : components_)
    if (n == name) return c.get();
  return nullptr;
}

Host::Host(Clock& clock, DebugLog& log) : clock_(clock), log_(log) {}

Host::~Host() {
  if (scene_) each("leave", [](Component& c) { c.leave(); });
}

void Host::registerScene(int index, SceneFactory factory) {
  factories_[index] = std::move(factory);
}

void Host::loadScene(int index) {
  pending_ = index;
  if (!inFrame_) swapScene();
}

void Host::swapScene() {
  if (!pending_) return;
  int index = *pending_;
  pending_.reset();
  auto factory = factories_.find(index);
  if (factory == factories_.end()) {
    log_.write("no scene " + std::to_string(index));
    return;
  }
  const bool left = scene_ != nullptr;
  if (left) {
    each("leave", [](Component& c) { c.leave(); });
    scene_.reset();
  }
  std::unique_ptr<Scene> next;
  guarded("scene " + std::to_string(index), [&] { next = factory->second(*this, index); });
  scene_ = std::move(next);
  if (left || scene_) announce();
  if (!scene_) return;
  frameTime_ = clock_.now();
  each("start", [](Component& c) { c.start(); });
}

void Host::step() {
  swapScene();
  if (!scene_) return;
  inFrame_ = true;
  frameTime_ = clock_.now();
  each("frame", [](Component& c) { c.frame(); });

  // Calls scheduled while this pass runs wait for a later frame.
  auto& delayed = scene_->delayed_;
  std::stable_sort(delayed.begin(), delayed.end(),
                   [](const auto& a, const auto& b) { return a.due < b.due; });
  std::vector<Scene::Delayed> due;
  auto split = std::find_if(delayed.begin(), delayed.end(),
                            [this](const auto& d) { return d.due > frameTime_; });
  due.assign(std::make_move_iterator(delayed.begin()), std::make_move_iterator(split));
  delayed.erase(delayed.begin(), split);
  for (auto& d : due) {
    if (pending_) break;
    guarded(d.what, d.call);
  }
  inFrame_ = false;
  input_.pointerDown = input_.pointerUp = false;
  swapScene();
}

void Host::after(double seconds, std::string what, std::function<void()> call) {
  if (!scene_) return;
  scene_->delayed_.push_back({clock_.now() + seconds, std::move(what), std::move(call)});
}

std::optional<std::string> Host::call(const std::string& component, const std::string& operation,
                                      const std::string& argument) {
  Component* c = scene_ ? scene_->component(component) : nullptr;
  const Component::Operation* op = c ? c->operation(operation) : nullptr;
  // A widget bound to an operation that is not there fails like any other handler.
  return guarded(operation, [&] {
    if (!c) throw std::invalid_argument("no component " + component);
    if (!op) throw std::invalid_argument("no operation " + component + "." + operation);
    (*op)(argument);
  });
}

std::optional<std::string> Host::guarded(const std::string& where, const std::function<void()>& f) {
  try {
    f();
    return std::nullopt;
  } catch (const std::exception& e) {
    std::string text = e.what();
    log_.write(where + ": " + text);
    return text;
  }
}

void Host::each(const std::string& where, const std::function<void(Component&)>& f) {
  if (!scene_) return;
  // A handler may load another scene; the components of this one still see the event.
  auto components = scene_->components();
  for (auto& [name, component] : components) guarded(name + " " + where, [&] { f(*component); });
}

void Host::pause(bool paused) {
  each("pause", [paused](Component& c) { c.paused(paused); });
}

void Host::focus(bool focused) {
  each("focus", [focused](Component& c) { c.focused(focused); });
}

void Host::pointer(const std::string& component, PointerEvent event) {
  Component* c = scene_ ? scene_->component(component) : nullptr;
  if (c) guarded(component + " pointer", [&] { c->pointer(event); });
}

void Host::announce() {
  if (sceneObserver_) sceneObserver_(scene_.get());
}

void Host::shutdown() {
  each("quit", [](Component& c) { c.quitting(); });
  if (!scene_) return;
  each("leave", [](Component& c) { c.leave(); });
  scene_.reset();
  announce();
}

}  // namespace zr
