/*
 * Pins down how the host runs scenes, operations, delayed calls and frames, and how widgets report
 * changes. A recording component writes each callback into a shared event list, so the tests can
 * check order as well as occurrence. The first group steps the host by hand in steps of 0.1 s; the
 * second asks the host when it wants its next frame and jumps the virtual clock there. One test
 * uses the real clock and a second thread, because a wake has to end an actual sleep. The last
 * tests use widgets without a host.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/host.hpp"

namespace zr {
namespace {

// A component that records what the host tells it and can be made to fail.
class Probe : public Component {
 public:
  // Exposes one operation that throws and one that takes an argument. The list is held by
  // reference and must outlive the component.
  explicit Probe(std::vector<std::string>& events) : events_(events) {
    expose("fail", [] { throw std::runtime_error("handler broke"); });
    expose("echo", Operation([this](const std::string& arg) { events_.push_back("echo " + arg); }));
  }
  void start() override { events_.push_back("start"); }
  void frame() override {
    // Recorded before the throw, so a failing frame still shows up in the list.
    events_.push_back("frame");
    if (failFrames) throw std::runtime_error("frame broke");
  }
  void paused(bool p) override { events_.push_back(p ? "pause" : "resume"); }
  void focused(bool f) override { events_.push_back(f ? "focus" : "unfocus"); }
  void quitting() override { events_.push_back("quit"); }
  void leave() override { events_.push_back("leave"); }
  bool needsFrames() const override { return wantsFrames; }
  bool failFrames = false;
  bool wantsFrames = false;

 private:
  std::vector<std::string>& events_;
};

class HostTest : public ::testing::Test {
 protected:
  // Scenes 0 and 1 are built alike, so a test can switch between them and tell them apart by index
  // alone.
  HostTest() : host(clock, log) {
    for (int index : {0, 1}) {
      host.registerScene(index, [this](Host&, int i) {
        auto scene = std::make_unique<Scene>(i);
        // Points at the probe of the scene built last; after a scene change, flags set through it
        // reach the new component.
        probe = scene->add("probe", std::make_shared<Probe>(events));
        return scene;
      });
    }
    // Outside a frame a load takes effect at once, so each test begins with "start" already
    // recorded.
    host.loadScene(0);
  }
  void frame() {
    clock.advance(0.1);
    host.step();
  }

  // The clock and log are handed to the host's constructor, so they must be declared before it;
  // members are built in that order and destroyed in reverse.
  VirtualClock clock;
  DebugLog log;
  // Outlive the host, whose end still tells the scene to leave.
  std::vector<std::string> events;
  std::shared_ptr<Probe> probe;
  Host host;
};

TEST_F(HostTest, StartsTheSceneBeforeItsFirstFrame) {
  frame();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "frame"}));
  EXPECT_EQ(host.sceneIndex(), 0);
}

TEST_F(HostTest, LogsWhatEscapesAHandlerAFrameOrADelayedCallAndGoesOn) {
  EXPECT_EQ(host.call("probe.fail"), "handler broke");
  probe->failFrames = true;
  // Both calls fall due within the first 0.1 s frame. The first one throwing must not keep the
  // second from running.
  host.after(0.05, "late", [] { throw std::runtime_error("delayed call broke"); });
  host.after(0.05, "later", [this] { events.push_back("second delayed call ran"); });
  frame();
  frame();
  // The order shows that a step runs the components' frames before the delayed calls that are due.
  // The second frame logs again, so a component that failed is still called.
  EXPECT_EQ(log.take(),
            (std::vector<std::string>{"fail: handler broke", "probe frame: frame broke",
                                      "late: delayed call broke", "probe frame: frame broke"}));
  EXPECT_EQ(std::count(events.begin(), events.end(), "second delayed call ran"), 1);
}

// Loads another scene from its operation, then still uses itself.
class Jumper : public Component {
 public:
  Jumper(Host& host, std::vector<std::string>& events) : events_(events) {
    expose("jump", [this, &host] {
      host.loadScene(0);
      // By now the scene that owned this component has been replaced. Reading a member here is
      // valid only if the host keeps the component alive until its operation returns.
      events_.push_back(said_);
    });
  }

 private:
  std::vector<std::string>& events_;
  std::string said_ = "jumped";
};

TEST_F(HostTest, AnOperationThatReplacesItsSceneFinishesOnALiveComponent) {
  host.registerScene(2, [this](Host& h, int i) {
    auto scene = std::make_unique<Scene>(i);
    scene->add("jumper", std::make_shared<Jumper>(h, events));
    return scene;
  });
  host.loadScene(2);
  events.clear();
  EXPECT_EQ(host.call("jumper.jump"), std::nullopt);
  EXPECT_EQ(host.sceneIndex(), 0);
  // "start" comes from the new scene's probe and stands before "jumped": the load happened inside
  // the operation, not after it.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "jumped"}));
}

TEST_F(HostTest, CallsReachOperationsByNameWithTheirArgument) {
  EXPECT_EQ(host.call("probe.echo", "x y"), std::nullopt);
  EXPECT_EQ(events.back(), "echo x y");
  EXPECT_EQ(host.call("probe.nothing"), "no operation probe.nothing");
  EXPECT_EQ(host.call("ghost.echo"), "no component ghost");
  // Without a dot and without a default component, the component name looked up is empty.
  EXPECT_EQ(host.call("echo"), "no component ");
  // A name without a component is an operation of the default one.
  host.setDefaultComponent("probe");
  EXPECT_EQ(host.call("echo", "bare"), std::nullopt);
  EXPECT_EQ(events.back(), "echo bare");
  // A failed call is both returned to the caller and logged, under the operation's name without
  // its component.
  EXPECT_EQ(log.take(),
            (std::vector<std::string>{"nothing: no operation probe.nothing",
                                      "echo: no component ghost", "echo: no component "}));
}

TEST_F(HostTest, DelayedCallsAreIndependentRunOnceAndWaitTheirTime) {
  int runs = 0;
  // Due at 0.25 with frames at 0.1, 0.2 and 0.3, so both run in the third. The shared name does
  // not merge them.
  host.after(0.25, "a", [&] { ++runs; });
  host.after(0.25, "a", [&] { ++runs; });
  frame();
  frame();
  EXPECT_EQ(runs, 0);
  frame();
  EXPECT_EQ(runs, 2);
  frame();
  EXPECT_EQ(runs, 2);
}

TEST_F(HostTest, ASceneLoadedDuringAFrameReplacesItAfterTheFrameAndDropsItsDelayedCalls) {
  int runs = 0;
  host.after(0.05, "load", [this] { host.loadScene(1); });
  // Due in the same frame but queued after the load: it belongs to the scene being replaced and
  // must not run, though that scene leaves only after the frame.
  host.after(0.05, "same frame", [&] { ++runs; });
  host.after(0.3, "too late", [&] { ++runs; });
  frame();
  EXPECT_EQ(host.sceneIndex(), 1);
  EXPECT_EQ(runs, 0);
  frame();
  frame();
  frame();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "frame", "leave", "start", "frame", "frame",
                                              "frame"}));
}

TEST_F(HostTest, AnnouncesEverySceneBeforeItsStartAndNoneAfterShutdown) {
  // A scene whose builder throws leaves the host with none: the old scene has left by then, the
  // observer gets null, and the next load has nothing to leave.
  host.registerScene(
      7, [](Host&, int) -> std::unique_ptr<Scene> { throw std::runtime_error("scene broke"); });
  // Set after scene 0 was loaded, so the first "start" has no announcement before it.
  host.setSceneObserver([this](Scene* scene) {
    events.push_back("now " + (scene ? std::to_string(scene->index()) : std::string("none")));
  });
  host.loadScene(1);
  host.loadScene(1);
  host.loadScene(7);
  host.loadScene(0);
  host.shutdown();
  // A second shutdown must add no events.
  host.shutdown();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "leave", "now 1", "start", "leave", "now 1",
                                              "start", "leave", "now none", "now 0", "start",
                                              "quit", "leave", "now none"}));
}

TEST_F(HostTest, ForwardsAppEventsAndLeavesTheSceneOnShutdown) {
  host.pause(true);
  host.pause(false);
  host.focus(true);
  host.focus(false);
  host.shutdown();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "pause", "resume", "focus", "unfocus",
                                              "quit", "leave"}));
  EXPECT_EQ(host.scene(), nullptr);
}

// The host as a driver runs it, on virtual time: the clock jumps to each frame the host asks
// for, and the test reads which frames ran when.
class FrameRuleTest : public HostTest {
 protected:
  static constexpr double kInterval = 1.0 / 60;

  FrameRuleTest() {
    host.setFrameInterval(kInterval);
    host.setWaker([this] { ++wakerCalls; });
    // Gets the new scene's first frames out of the way, so each test starts from an idle host
    // whose last frame is long enough ago not to delay the next.
    drive(1);
    frames.clear();
  }
  // Runs the frames the host asks for during the next `seconds`.
  void drive(double seconds) {
    const double end = clock.now() + seconds;
    // A frame due exactly at the end still runs, so drive(0) runs one that is due now. The host is
    // asked again after each step, since a step may change its answer.
    for (auto next = host.nextFrame(); next && *next <= end; next = host.nextFrame()) {
      clock.advance(*next - clock.now());
      frames.push_back(clock.now());
      host.step();
    }
    // Time passes in full even when no frame was wanted.
    clock.advance(end - clock.now());
  }

  std::vector<double> frames;
  // Atomic because the waker runs on whichever thread calls wake().
  std::atomic<int> wakerCalls = 0;
};

TEST_F(FrameRuleTest, AnIdleHostAsksForNoFrame) {
  EXPECT_EQ(host.nextFrame(), std::nullopt);
  drive(60);
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(wakerCalls, 0);
}

TEST_F(FrameRuleTest, AnEventRunsAFrameAtOnceAndThenNoMore) {
  const double pressed = clock.now();
  using Event = std::function<void()>;
  const std::vector<std::pair<std::string, Event>> events{
      {"call", [this] { host.call("probe.echo", "x"); }},
      {"widget change", [this] { host.guarded("slider", [] {}); }},
      {"pointer event", [this] { host.pointer("probe", PointerEvent::Down); }},
      {"polled pointer", [this] { host.input().pointerDown = true; }},
      {"polled tilt", [this] { host.input().tiltX = 0.5; }},
      {"pause", [this] { host.pause(true); }},
      {"focus", [this] { host.focus(true); }},
  };
  for (const auto& [name, event] : events) {
    frames.clear();
    event();
    EXPECT_EQ(host.nextFrame(), clock.now()) << name;
    drive(1);
    // One frame, at the moment of the event, and none in the second that followed.
    EXPECT_EQ(frames, std::vector<double>{clock.now() - 1}) << name;
  }
  EXPECT_GT(clock.now(), pressed);
  // The test never resets this flag; the host clears polled input once a frame has seen it.
  EXPECT_FALSE(host.input().pointerDown);
}

TEST_F(FrameRuleTest, ADelayedCallRunsWhenDueWithNoFramesBetweenThenOneMoreFrame) {
  const double start = clock.now();
  double ranAt = -1;
  host.after(0.25, "late", [&] { ranAt = host.frameTime(); });
  EXPECT_EQ(host.nextFrame(), start + 0.25);
  drive(2);
  EXPECT_EQ(ranAt, start + 0.25);
  // The frame after it carries out whatever the call asked of a frame.
  EXPECT_EQ(frames, (std::vector<double>{start + 0.25, start + 0.25 + kInterval}));
  EXPECT_EQ(host.nextFrame(), std::nullopt);
}

TEST_F(FrameRuleTest, FramesTickAtTheIntervalWhileAComponentNeedsThem) {
  const double start = clock.now();
  probe->wantsFrames = true;
  host.call("probe.echo", "armed");
  // Ends between two ticks: frames run at 0, 1, 2 and 3 intervals. The one at 4 must not come,
  // because the component has stopped asking by then.
  drive(3.5 * kInterval);
  probe->wantsFrames = false;
  drive(1);
  ASSERT_EQ(frames.size(), 4u);
  for (std::size_t i = 0; i < frames.size(); ++i)
    EXPECT_DOUBLE_EQ(frames[i], start + static_cast<double>(i) * kInterval) << i;
}

TEST_F(FrameRuleTest, AWakeFromAnotherThreadRunsAFrameNoSoonerThanTheFrameRate) {
  std::thread([this] {
    host.wake();
    host.wake();
  }).join();
  // The second wake finds one already pending, so the driver is roused only once for the frame.
  EXPECT_EQ(wakerCalls, 1);
  EXPECT_EQ(host.nextFrame(), clock.now());
  const double first = clock.now();
  drive(0);
  std::thread([this] { host.wake(); }).join();
  EXPECT_EQ(wakerCalls, 2);
  // The last frame ran just now, so this wake has to wait out the interval instead of running at
  // once.
  EXPECT_EQ(host.nextFrame(), first + kInterval);
  drive(1);
  EXPECT_EQ(frames, (std::vector<double>{first, first + kInterval}));
}

TEST_F(FrameRuleTest, ASleepEndsWhenTheNextFrameIsDueOrAtItsLatest) {
  const double start = clock.now();
  // Nothing is due, so the sleep lasts to its limit. The next one has a call due half a second
  // later and ends there, well before its own limit.
  host.sleepUntilNextFrame(start + 5);
  EXPECT_EQ(clock.now(), start + 5);
  host.after(0.5, "soon", [] {});
  host.sleepUntilNextFrame(start + 60);
  EXPECT_EQ(clock.now(), start + 5.5);
}

TEST(FrameRuleRealTime, AWakeFromAnotherThreadEndsASleep) {
  RealClock clock;
  DebugLog log;
  Host host(clock, log);
  host.registerScene(0, [](Host&, int i) { return std::make_unique<Scene>(i); });
  host.loadScene(0);
  host.step();
  // The wake may come before the sleep has begun; it must be remembered, or the sleep would last
  // until 600 on the clock.
  std::thread waker([&] { host.wake(); });
  host.sleepUntilNextFrame(600);
  waker.join();
  EXPECT_LT(clock.now(), 600);
  // The wake ends the sleep but does not run the frame, which is still owed.
  EXPECT_NE(host.nextFrame(), std::nullopt);
}

TEST(Widgets, SliderNotifiesOnlyWhenItsWholeNumberValueChanges) {
  Slider slider("s", 0, 38, 4);
  std::vector<double> seen;
  slider.onChange([&](double v) { seen.push_back(v); });
  // 4.0 and 4.4 both round to the starting 4 and the second 25 is a repeat, so none of them
  // notifies. 50 and -3 are held to the range as 38 and 0, and 2.6 rounds to 3.
  for (double v : {4.0, 4.4, 25.0, 25.0, 50.0, -3.0, 2.6}) slider.setValue(v);
  EXPECT_EQ(seen, (std::vector<double>{25, 38, 0, 3}));
}

TEST(Widgets, ObserverSeesEveryChangeAndAliasesFindTheSameWidget) {
  WidgetRegistry registry;
  std::vector<std::string> changed;
  registry.setObserver([&](Widget& w) { changed.push_back(w.name()); });
  registry.add<Label>("title").setText("ZONE1");
  registry.add<Slider>("volume", 0, 38, 4);
  registry.alias("alias", "volume");
  registry.get<Slider>("alias").setEnabled(false);
  // The label already shows this text, so the observer is not told.
  registry.get<Label>("title").setText("ZONE1");
  // Adding a widget or an alias is not reported, and a change made through the alias carries the
  // widget's own name.
  EXPECT_EQ(changed, (std::vector<std::string>{"title", "volume"}));
  EXPECT_FALSE(registry.get<Slider>("volume").enabled());
  // Asking for a widget as the wrong type throws, and so does adding a name twice.
  EXPECT_THROW(registry.get<Label>("volume"), WidgetError);
  EXPECT_THROW(registry.add<Label>("title"), WidgetError);
  // The alias is only another way to find the slider and does not count as a widget.
  EXPECT_EQ(registry.all().size(), 2u);
}

TEST(Widgets, ColourChannelsAboveOneCountAsFull) {
  EXPECT_EQ(colours::kHighlight.normalized(), (Colour{0.659, 0.93, 0, 1}));
  EXPECT_EQ(colours::kWhite.normalized(), (Colour{1, 1, 1, 1}));
}

}  // namespace
}  // namespace zr
