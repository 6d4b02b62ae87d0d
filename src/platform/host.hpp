#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/widgets.hpp"

namespace zr {

enum class PointerEvent { Down, Up, Exit };

// What came of something a front end asked of the host: empty when it was done, otherwise the
// text to tell the user (the failure the host logged, or why the input was refused).
using Outcome = std::optional<std::string>;

// The name a front end gives an operation, cut once: "component.operation", or "operation" of
// the host's default component.
struct OperationName {
  std::string component;
  std::string operation;
};

// Polled input, as a frame sees it. Down and up last for the one frame they happened in.
struct Input {
  bool pointerDown = false;
  bool pointerUp = false;
  double pointerX = 0, pointerY = 0;        // pixels, origin bottom left
  double tiltX = 0, tiltY = 0, tiltZ = -1;  // accelerometer, in g

  bool operator==(const Input&) const = default;
};

// A piece of a scene: gets the scene's events and offers operations by name, which widget
// events and the headless driver call.
class Component {
 public:
  using Operation = std::function<void(const std::string& argument)>;
  virtual ~Component() = default;

  virtual void start() {}
  virtual void frame() {}
  virtual void paused(bool) {}
  virtual void focused(bool) {}
  virtual void quitting() {}
  virtual void pointer(PointerEvent) {}
  // The scene is being discarded: release links and end threads.
  virtual void leave() {}
  // True while this component needs frames to run on their own, without input (an armed
  // watcher, a held pointer, a running search); the host may sleep while none does.
  virtual bool needsFrames() const { return false; }

  const Operation* operation(const std::string& name) const;
  std::vector<std::string> operationNames() const;

 protected:
  void expose(const std::string& name, Operation operation);
  void expose(const std::string& name, std::function<void()> operation);

 private:
  std::map<std::string, Operation> operations_;
};

class Scene {
 public:
  explicit Scene(int index) : index_(index) {}
  int index() const { return index_; }
  WidgetRegistry& widgets() { return widgets_; }

  template <class C>
  std::shared_ptr<C> add(const std::string& name, std::shared_ptr<C> component) {
    components_.emplace_back(name, component);
    return component;
  }
  Component* component(const std::string& name) const { return sharedComponent(name).get(); }
  // The same component, owned along with the scene: it lives on if the scene ends meanwhile.
  std::shared_ptr<Component> sharedComponent(const std::string& name) const;
  const std::vector<std::pair<std::string, std::shared_ptr<Component>>>& components() const {
    return components_;
  }

 private:
  friend class Host;
  struct Delayed {
    double due;
    std::string what;
    std::function<void()> call;
  };
  int index_;
  WidgetRegistry widgets_;
  std::vector<std::pair<std::string, std::shared_ptr<Component>>> components_;
  std::vector<Delayed> delayed_;
};

class Host;
using SceneFactory = std::function<std::unique_ptr<Scene>(Host&, int index)>;
// Told of every scene the host switches to, before its start; null when it holds none.
using SceneObserver = std::function<void(Scene*)>;

// Runs scenes on the main thread: loads them by build index, calls their components once per
// frame, runs delayed calls and forwards the app's events. Whatever escapes a handler, a frame
// step or a delayed call is written to the debug log, and the host goes on.
//
// When frames run. A frame always runs every component's frame hook and then the due delayed
// calls, so whatever a handler, a delayed call or a thread asks of a frame is done by the next
// one. A frame that nothing asks for would change nothing, so a driver runs frames only when
// nextFrame() says, asking it again after every frame and whenever the waker calls:
//   - at once after an event reached the scene: an operation call, a change run through
//     guarded(), a pointer event, pause, focus, a scene's start, or new polled input;
//   - at once after wake() from another thread (a hand-over, a reader's line), but not sooner
//     than one frame interval after the last frame, so a busy thread drives at most the frame
//     rate;
//   - one frame interval after the last frame while some component needsFrames(), and after a
//     frame that ran delayed calls;
//   - when the earliest pending delayed call is due.
// With none of these the host is idle: nextFrame() is empty and the driver sleeps.
class Host {
 public:
  Host(Clock& clock, DebugLog& log);
  ~Host();

  void registerScene(int index, SceneFactory factory);
  void setSceneObserver(SceneObserver observer) { sceneObserver_ = std::move(observer); }
  // Replaces the scene once the current frame has ended; at once when no frame is running.
  void loadScene(int index);
  // One frame: every component's frame hook, then the delayed calls that are due.
  void step();

  // App time at which the next frame should run (now or earlier: at once); empty while idle.
  std::optional<double> nextFrame() const;
  void setFrameInterval(double seconds) { frameInterval_ = seconds; }
  double frameInterval() const { return frameInterval_; }
  // Any thread: something was handed over that a frame should see.
  void wake();
  // Called, from whichever thread, when nextFrame() may have come closer.
  void setWaker(std::function<void()> waker);
  // For a driver without an event loop: sleeps until the next frame is due or until app time
  // `latest`, whichever comes first; a wake from another thread meanwhile brings it forward.
  void sleepUntilNextFrame(double latest);

  Scene* scene() const { return scene_.get(); }
  int sceneIndex() const { return scene_ ? scene_->index() : -1; }
  double frameTime() const { return frameTime_; }
  Clock& clock() { return clock_; }
  DebugLog& log() { return log_; }
  Input& input() { return input_; }

  // Calls `call` once on the main thread after `seconds`; ends with the current scene.
  void after(double seconds, std::string what, std::function<void()> call);
  // A delayed call named `what` of the current scene is still to run.
  bool pending(std::string_view what) const;
  // App time of the user's last operation call, widget edit, pointer event or pointer move seen
  // by a frame; empty before one.
  std::optional<double> lastUserAction() const { return lastUserAction_; }
  // The pointer went down in a frame and has not come up since.
  bool pointerHeld() const { return pointerHeld_; }
  // Which press is held, counting the presses frames have seen from 1; empty while none is.
  std::optional<unsigned long> pointerHold() const {
    return pointerHeld_ ? std::optional(pointerPresses_) : std::nullopt;
  }

  // Something the user must be told that no call of theirs returned: a press whose check, made
  // later, did nothing. A front end shows it as it shows a press that failed; without one it
  // goes nowhere (the part that tells has logged it).
  void tell(const std::string& text) {
    if (teller_) teller_(text);
  }
  void setTeller(std::function<void(const std::string&)> teller) { teller_ = std::move(teller); }

  // The component that an operation named without one belongs to.
  void setDefaultComponent(std::string component) { defaultComponent_ = std::move(component); }
  OperationName operationName(std::string_view name) const;
  // Runs the operation `name` (see OperationName) of the current scene with its argument.
  Outcome call(std::string_view name, const std::string& argument = {});
  // Runs `f`, a change from outside such as a user's edit of a widget; a failure is logged under
  // `where` and returned.
  Outcome guarded(const std::string& where, const std::function<void()>& f);

  void pause(bool paused);
  void focus(bool focused);
  // As the last pause and focus events left the app: running, and with the focus, until told.
  bool paused() const { return paused_; }
  bool focused() const { return focused_; }
  Outcome pointer(const std::string& component, PointerEvent event);
  // The app is quitting: quit events, then the scene is left.
  void shutdown();

  // Asked for by code that ends the app.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void setRunInBackground(bool run) { runInBackground_ = run; }
  bool runInBackground() const { return runInBackground_; }

 private:
  void swapScene();
  void announce();
  void each(const std::string& where, const std::function<void(Component&)>& f);
  Outcome run(const std::string& where, const std::function<void()>& f);
  // An event reached the scene on the main thread: the next frame runs at once.
  void event();
  std::optional<double> nextFrameLocked() const;

  Clock& clock_;
  DebugLog& log_;
  Input input_;
  std::map<int, SceneFactory> factories_;
  std::string defaultComponent_;
  std::unique_ptr<Scene> scene_;
  SceneObserver sceneObserver_;
  std::optional<int> pending_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool runInBackground_ = false;
  double frameTime_ = 0;

  double frameInterval_ = 1.0 / 60;
  bool eventPending_ = false;
  // The input as the last frame left it; a change since runs a frame.
  Input inputSeen_;
  std::optional<double> lastFrame_;
  bool ranDelayed_ = false;
  std::optional<double> lastUserAction_;
  bool pointerHeld_ = false;
  unsigned long pointerPresses_ = 0;
  bool paused_ = false;
  bool focused_ = true;
  mutable std::mutex wakeLock_;
  std::condition_variable wakeSignal_;
  bool woken_ = false;
  std::function<void()> waker_;
  std::function<void(const std::string&)> teller_;
};

}  // namespace zr
