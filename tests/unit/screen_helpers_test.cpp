#include <gtest/gtest.h>

#include <functional>

#include "gestures/blink.hpp"
#include "gestures/close_program.hpp"
#include "gestures/icon_cycle.hpp"
#include "gestures/page4.hpp"
#include "support/memory_app.hpp"

namespace zr {
namespace {

constexpr double kFrame = 1.0 / 60;

// One scene of panels and a helper over them, on the virtual frame clock.
class HelperTest : public ::testing::Test {
 protected:
  HelperTest() : host(clock, log) {}

  template <class Make>
  void scene(Make make) {
    host.registerScene(7, [this, make](Host& h, int i) {
      auto s = std::make_unique<Scene>(i);
      for (const char* name : {"icon1", "icon2", "icon3"}) s->widgets().add<Panel>(name, true);
      make(h, *s);
      return s;
    });
    host.loadScene(7);
  }
  bool shown(const std::string& panel) { return host.scene()->widgets().get<Panel>(panel).shown(); }
  // The icon shown: 0 for none, -1 for more than one.
  int icon() {
    int icon = 0;
    for (int i = 1; i <= 3; ++i)
      if (shown("icon" + std::to_string(i))) icon = icon ? -1 : i;
    return icon;
  }
  void frame() {
    clock.advance(kFrame);
    host.step();
  }
  // Frames until `seconds` after the scene started.
  void until(double seconds) {
    while (clock.now() < seconds - kFrame / 2) frame();
  }

  VirtualClock clock;
  DebugLog log;
  Host host;
};

class IconCycleTest : public HelperTest {
 protected:
  void make(float interval, int start) {
    scene([=, this](Host& h, Scene& s) {
      WidgetRegistry& w = s.widgets();
      cycle = s.add("取筷動畫",
                    std::make_shared<取筷動畫>(h, w.get<Panel>("icon1"), w.get<Panel>("icon2"),
                                               w.get<Panel>("icon3")));
      cycle->圖片間隔秒數_可調 = interval;
      cycle->計數時間 = start;
    });
  }
  std::shared_ptr<取筷動畫> cycle;
};

TEST_F(IconCycleTest, ShowsOneIconAtATimeInTurnOnTheFrameClock) {
  for (float interval : {0.3f, 0.5f}) {
    clock.advance(10);
    make(interval, 0);
    const double start = clock.now();
    std::vector<std::pair<int, double>> changes;  // icon, seconds after start
    host.step();
    for (int n = 0; clock.now() - start < 7 * interval; ++n, frame()) {
      ASSERT_GT(icon(), 0) << "frame " << n;
      if (changes.empty() || changes.back().first != icon())
        changes.emplace_back(icon(), clock.now() - start);
    }
    const int order[] = {1, 2, 3, 1, 2, 3, 1};
    ASSERT_EQ(changes.size(), std::size(order)) << interval;
    for (std::size_t k = 0; k < changes.size(); ++k) {
      EXPECT_EQ(changes[k].first, order[k]) << interval << " step " << k;
      // Each step may come up to a frame late, and the lateness adds up.
      EXPECT_GE(changes[k].second, k * interval - 1e-9) << interval << " step " << k;
      EXPECT_LE(changes[k].second, k * (interval + 2 * kFrame)) << interval << " step " << k;
    }
  }
}

TEST_F(IconCycleTest, ACountOutsideTheCycleHidesAllIconsAndNeverStarts) {
  make(0.3f, 7);
  frame();
  EXPECT_EQ(icon(), 0);
  until(3);
  EXPECT_EQ(icon(), 0);
  EXPECT_EQ(cycle->計數時間, 7);
}

TEST_F(IconCycleTest, TheHostIdlesThroughEachWaitAndRunsOneFrameAfterIt) {
  make(0.3f, 0);
  host.step();
  ASSERT_EQ(icon(), 1);
  int shown = 1;
  for (int next : {2, 3, 1, 2}) {
    // Only the delayed call is pending: no frame until it is due.
    const auto due = host.nextFrame();
    ASSERT_TRUE(due);
    EXPECT_NEAR(*due - clock.now(), 0.3, 1e-6);
    clock.advance(*due - clock.now());
    host.step();
    EXPECT_EQ(icon(), shown);
    // The frame that ran it asks for one more, which shows the next icon.
    const auto after = host.nextFrame();
    ASSERT_TRUE(after);
    EXPECT_LE(*after - clock.now(), host.frameInterval() + 1e-9);
    clock.advance(std::max(0.0, *after - clock.now()));
    host.step();
    EXPECT_EQ(icon(), next);
    shown = next;
  }
}

TEST_F(HelperTest, BlinkHidesThenShowsForHalfASecondEach) {
  scene([](Host& h, Scene& s) {
    s.add("閃爍圖標", std::make_shared<閃爍圖標>(h, s.widgets().get<Panel>("icon1")));
  });
  EXPECT_FALSE(shown("icon1"));
  const struct {
    double at;
    bool shown;
  } checks[] = {{0.2, false}, {0.7, true}, {1.2, false}, {1.7, true}, {2.2, false}, {4.7, true}};
  for (const auto& check : checks) {
    until(check.at);
    EXPECT_EQ(shown("icon1"), check.shown) << check.at;
  }
  EXPECT_TRUE(shown("icon2"));
}

TEST_F(HelperTest, CloseProgramEndsTheAppOnItsFirstFrame) {
  scene([](Host& h, Scene& s) { s.add("關閉程式", std::make_shared<關閉程式>(h)); });
  EXPECT_FALSE(host.quitRequested());
  // The scene's start asks for its first frame.
  ASSERT_TRUE(host.nextFrame());
  EXPECT_LE(*host.nextFrame(), clock.now());
  host.step();
  EXPECT_TRUE(host.quitRequested());
  EXPECT_TRUE(log.take().empty());
}

// The pause screen and the exit scene of the app itself.
class AppScreensTest : public testing::MemoryAppTest {
 protected:
  AppScreensTest() {
    network.setDevice(kDevice, MemoryNetwork::Behaviour::Refusing);
    store.write("IP_CK", kDevice);
  }
  int icon() {
    int icon = 0;
    for (int i = 1; i <= 3; ++i)
      if (app.widget<Panel>("取筷圖示" + std::to_string(i)).shown()) icon = icon ? -1 : i;
    return icon;
  }
};

TEST_F(AppScreensTest, PauseScreenCyclesItsIconsAndReturnsAfterOneSecond) {
  load();
  app.logLines();
  app.host.pause(true);
  EXPECT_EQ(app.host.sceneIndex(), kPauseSceneIndex);
  EXPECT_TRUE(app.logged("01 pause:True"));
  EXPECT_EQ(icon(), 0);
  app.frames(1);
  EXPECT_EQ(icon(), 1);
  // Pausing again on the pause screen only logs.
  app.host.pause(true);
  EXPECT_TRUE(app.logged("02 pause:True"));
  app.runFor(0.35);
  EXPECT_EQ(icon(), 2);
  app.runFor(0.55);
  EXPECT_EQ(app.host.sceneIndex(), kPauseSceneIndex);
  app.runFor(0.12);
  EXPECT_EQ(app.host.sceneIndex(), kMainSceneIndex);
}

TEST_F(AppScreensTest, ResumeAndFocusOnThePauseScreenEachAskForAReturn) {
  load();
  app.host.pause(true);
  app.runFor(0.5);
  app.logLines();
  app.host.pause(false);
  app.host.focus(false);
  app.host.focus(true);
  const auto& all = app.logLines();
  const std::vector<std::string> lines(all.end() - 3, all.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"02 pause:False", "02 Focus:False", "02 Focus:True"}));
  // The return of scene start comes first and ends the others with its scene.
  app.runFor(0.45);
  EXPECT_EQ(app.host.sceneIndex(), kPauseSceneIndex);
  app.runFor(0.1);
  ASSERT_EQ(app.host.sceneIndex(), kMainSceneIndex);
  const control_v1* returned = &c();
  app.runFor(1.5);
  EXPECT_EQ(&c(), returned);
}

// The pause page with its own start's return left out: only what an event asks for can bring the
// main screen back, so each event is seen on its own.
class EventsOnlyPage : public page4 {
 public:
  using page4::page4;
  void start() override {}
};

TEST(PausePageEvents, ResumingOrRegainingFocusReturnsAfterASecondAndNothingElseDoes) {
  struct Case {
    const char* name;
    std::function<void(Host&)> event;
    bool returns;
  };
  const std::vector<Case> kCases = {
      {"resumed", [](Host& host) { host.pause(false); }, true},
      {"focus regained", [](Host& host) { host.focus(true); }, true},
      {"paused again", [](Host& host) { host.pause(true); }, false},
      {"focus lost", [](Host& host) { host.focus(false); }, false},
  };
  for (const Case& c : kCases) {
    VirtualClock clock;
    DebugLog log;
    Host host(clock, log);
    host.registerScene(kMainSceneIndex, [](Host&, int i) { return std::make_unique<Scene>(i); });
    host.registerScene(kPauseSceneIndex, [](Host& h, int i) {
      auto scene = std::make_unique<Scene>(i);
      scene->add("page4", std::make_shared<EventsOnlyPage>(h));
      return scene;
    });
    host.loadScene(kPauseSceneIndex);
    c.event(host);
    for (int frame = 0; frame < 59; ++frame) {
      clock.advance(1.0 / 60);
      host.step();
    }
    EXPECT_EQ(host.sceneIndex(), kPauseSceneIndex) << c.name;
    clock.advance(2.0 / 60);
    host.step();
    host.step();
    EXPECT_EQ(host.sceneIndex(), c.returns ? kMainSceneIndex : kPauseSceneIndex) << c.name;
  }
}

TEST_F(AppScreensTest, QuitOnTheShortcutsPageEndsTheAppThroughTheExitScene) {
  load();
  EXPECT_EQ(app.host.call("切換場景2"), std::nullopt);
  EXPECT_EQ(app.host.call("ExitButton.quit"), std::nullopt);
  EXPECT_EQ(app.host.sceneIndex(), kExitSceneIndex);
  EXPECT_FALSE(app.host.quitRequested());
  app.frames(1);
  EXPECT_TRUE(app.host.quitRequested());
}

}  // namespace
}  // namespace zr
