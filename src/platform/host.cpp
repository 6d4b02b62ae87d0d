/*
 * Runs one scene at a time: builds it from a registered factory, passes frames and events to its
 * components, and runs its delayed calls. The owner's loop alternates sleepUntilNextFrame, or
 * nextFrame with a waker, with step. Handlers go through run, which turns an exception into a log
 * line and an outcome, so one failing component does not stop the others. The wake flag and the
 * waker are shared with other threads under wakeLock_.
 */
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

std::shared_ptr<Component> Scene::sharedComponent(const std::string& name) const {
  for (const auto& [n, c] : components_)
    if (n == name) return c;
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
  // During a frame the swap waits for the end of step, so the scene is not destroyed under its
  // running handlers.
  if (!inFrame_) swapScene();
}

void Host::swapScene() {
  if (!pending_) return;
  int index = *pending_;
  pending_.reset();
  auto factory = factories_.find(index);
  if (factory == factories_.end()) {
    // The current scene stays when the index is unknown, since nothing has been torn down yet.
    log_.write("no scene " + std::to_string(index));
    return;
  }
  const bool left = scene_ != nullptr;
  if (left) {
    each("leave", [](Component& c) { c.leave(); });
    scene_.reset();
  }
  std::unique_ptr<Scene> next;
  // If the factory throws, next stays null: the old scene is already gone and the host goes on
  // without one.
  run("scene " + std::to_string(index), [&] { next = factory->second(*this, index); });
  scene_ = std::move(next);
  // The observer also hears of a scene that left without a successor, and then receives null.
  if (left || scene_) announce();
  if (!scene_) return;
  frameTime_ = clock_.now();
  each("start", [](Component& c) { c.start(); });
  event();
}

void Host::step() {
  // Both requests are cleared before the work, so one that arrives during this frame leads to
  // another frame instead of being lost.
  eventPending_ = false;
  {
    std::lock_guard lock(wakeLock_);
    woken_ = false;
  }
  swapScene();
  if (!scene_) return;
  inFrame_ = true;
  frameTime_ = clock_.now();
  lastFrame_ = frameTime_;
  if (input_.pointerDown || input_.pointerUp || input_.pointerX != inputSeen_.pointerX ||
      input_.pointerY != inputSeen_.pointerY)
    lastUserAction_ = frameTime_;
  // A press and a release within one frame still count as a press, though the pointer ends up not
  // held.
  if (input_.pointerDown) {
    pointerHeld_ = true;
    ++pointerPresses_;
  }
  if (input_.pointerUp) pointerHeld_ = false;
  each("frame", [](Component& c) { c.frame(); });

  // Calls scheduled while this pass runs wait for a later frame.
  auto& delayed = scene_->delayed_;
  // A stable sort keeps calls with the same due time in the order they were scheduled.
  std::stable_sort(delayed.begin(), delayed.end(),
                   [](const auto& a, const auto& b) { return a.due < b.due; });
  std::vector<Scene::Delayed> due;
  auto split = std::find_if(delayed.begin(), delayed.end(),
                            [this](const auto& d) { return d.due > frameTime_; });
  // Moved out before they run, because a call may use after(), which grows the scene's list and
  // would invalidate iterators into it.
  due.assign(std::make_move_iterator(delayed.begin()), std::make_move_iterator(split));
  delayed.erase(delayed.begin(), split);
  ranDelayed_ = false;
  for (auto& d : due) {
    // Once a call asks for another scene, the remaining due calls are dropped with the scene they
    // belong to.
    if (pending_) break;
    run(d.what, d.call);
    // Makes nextFrame ask for one more frame after a delayed call, even if no component needs
    // frames.
    ranDelayed_ = true;
  }
  inFrame_ = false;
  // Presses and releases last one frame. They are cleared before the copy, so that the input
  // equals what was seen and does not ask for a frame by itself.
  input_.pointerDown = input_.pointerUp = false;
  inputSeen_ = input_;
  swapScene();
}

std::optional<double> Host::nextFrame() const {
  std::lock_guard lock(wakeLock_);
  return nextFrameLocked();
}

std::optional<double> Host::nextFrameLocked() const {
  if (!scene_) return std::nullopt;
  const double now = clock_.now();
  if (eventPending_ || input_ != inputSeen_) return now;
  const double afterLast = lastFrame_ ? *lastFrame_ + frameInterval_ : now;
  std::optional<double> next;
  auto consider = [&next](double at) {
    if (!next || at < *next) next = at;
  };
  if (woken_) consider(std::max(now, afterLast));
  const auto& components = scene_->components();
  if (ranDelayed_ || std::any_of(components.begin(), components.end(),
                                 [](const auto& c) { return c.second->needsFrames(); }))
    consider(afterLast);
  for (const auto& d : scene_->delayed_) consider(d.due);
  return next;
}

void Host::wake() {
  std::lock_guard lock(wakeLock_);
  // Repeated wakes before the next step collapse into one signal and one waker call.
  if (woken_) return;
  woken_ = true;
  wakeSignal_.notify_all();
  // Called with wakeLock_ held, which is not recursive: a waker that calls wake, setWaker or
  // nextFrame would deadlock, so it should only pass the request on.
  if (waker_) waker_();
}

void Host::setWaker(std::function<void()> waker) {
  std::lock_guard lock(wakeLock_);
  waker_ = std::move(waker);
}

void Host::sleepUntilNextFrame(double latest) {
  std::unique_lock lock(wakeLock_);
  // Checked and waited for under the lock, so a wake cannot slip in between.
  while (true) {
    // "At once" is the time nextFrameLocked() read; now is read after it.
    const auto next = nextFrameLocked();
    const double now = clock_.now();
    if (now >= latest || (next && *next <= now)) return;
    clock_.wait(wakeSignal_, lock, std::min(next.value_or(latest), latest) - now);
  }
}

void Host::event() {
  if (eventPending_) return;
  eventPending_ = true;
  std::lock_guard lock(wakeLock_);
  if (waker_) waker_();
}

// The delay is kept in the scene, so the call ends with it; without a scene it is discarded.
void Host::after(double seconds, std::string what, std::function<void()> call) {
  if (!scene_) return;
  scene_->delayed_.push_back({clock_.now() + seconds, std::move(what), std::move(call)});
}

bool Host::pending(std::string_view what) const {
  if (!scene_) return false;
  const auto& delayed = scene_->delayed_;
  return std::any_of(delayed.begin(), delayed.end(),
                     [what](const auto& d) { return d.what == what; });
}

// Splits at the first dot: "a.b.c" names operation "b.c" of component "a", and a name without a
// dot goes to the default component.
OperationName Host::operationName(std::string_view name) const {
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return {defaultComponent_, std::string(name)};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

Outcome Host::call(std::string_view name, const std::string& argument) {
  const OperationName target = operationName(name);
  // The operation may load another scene at once, which ends this one: the component and its
  // operation live on until the call returns.
  const std::shared_ptr<Component> c = scene_ ? scene_->sharedComponent(target.component) : nullptr;
  const Component::Operation* op = c ? c->operation(target.operation) : nullptr;
  lastUserAction_ = clock_.now();
  event();
  // A widget bound to an operation that is not there fails like any other handler.
  return run(target.operation, [&] {
    if (!c) throw std::invalid_argument("no component " + target.component);
    if (!op)
      throw std::invalid_argument("no operation " + target.component + "." + target.operation);
    (*op)(argument);
  });
}

Outcome Host::guarded(const std::string& where, const std::function<void()>& f) {
  lastUserAction_ = clock_.now();
  event();
  return run(where, f);
}

// nullopt means success, otherwise the result is the exception's text. Only exceptions derived
// from std::exception are caught.
Outcome Host::run(const std::string& where, const std::function<void()>& f) {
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
  for (auto& [name, component] : components) run(name + " " + where, [&] { f(*component); });
}

void Host::pause(bool paused) {
  paused_ = paused;
  event();
  each("pause", [paused](Component& c) { c.paused(paused); });
}

void Host::focus(bool focused) {
  focused_ = focused;
  event();
  each("focus", [focused](Component& c) { c.focused(focused); });
}

Outcome Host::pointer(const std::string& component, PointerEvent event) {
  Component* c = scene_ ? scene_->component(component) : nullptr;
  lastUserAction_ = clock_.now();
  this->event();
  // A missing component is no failure here, unlike in call, yet the event still counts as user
  // action.
  if (!c) return std::nullopt;
  return run(component + " pointer", [&] { c->pointer(event); });
}

void Host::announce() {
  if (sceneObserver_) sceneObserver_(scene_.get());
}

void Host::shutdown() {
  each("quit", [](Component& c) { c.quitting(); });
  if (!scene_) return;
  each("leave", [](Component& c) { c.leave(); });
  // With the scene gone, the destructor does not send "leave" a second time.
  scene_.reset();
  announce();
}

}  // namespace zr
