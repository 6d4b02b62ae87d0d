#include <gtest/gtest.h>

#include <functional>

#include "gestures/tilt_watchers.hpp"
#include "support/memory_app.hpp"

namespace zr {
namespace {

using testing::TestApp;

// The reading along x at `seconds` after the scene started, in its `frame`th frame.
using Reading = std::function<double(double seconds, int frame)>;

Reading held(double x, double from, double until = 1e9) {
  return [=](double t, int) { return t >= from && t < until ? x : 0.0; };
}
// Hovers around a threshold: one frame on each side of it, from the start.
Reading hovering(double low, double high) {
  return [=](double, int frame) { return frame % 2 ? high : low; };
}

struct TiltCase {
  const char* name;
  int startScene;
  Reading x;
  double seconds;
  std::vector<int> scenes;  // shown one after the other, from the start scene on
  double firstChange;       // seconds after the start; ignored without a change
};

class TiltTest : public testing::MemoryAppTest, public ::testing::WithParamInterface<TiltCase> {
 protected:
  TiltTest() {
    // Refused at once, so scene start takes no time.
    network.setDevice(kDevice, MemoryNetwork::Behaviour::Refusing);
    store.write("IP_CK", kDevice);
    // Tried again, the refusing device would count down once a second; these test the idle host.
    store.write("auto_reconnect", "0");
  }

  // Loads `scene`, then feeds the reading frame by frame; records each scene shown and when.
  void run(int scene, const Reading& x, double seconds) {
    load();
    if (scene != kMainSceneIndex) app.host.loadScene(scene);
    const double start = clock.now();
    shown = {scene};
    for (int frame = 0; clock.now() - start < seconds; ++frame) {
      app.host.input().tiltX = x(clock.now() - start, frame);
      app.frames(1);
      if (app.host.sceneIndex() != shown.back()) {
        shown.push_back(app.host.sceneIndex());
        changes.push_back(clock.now() - start);
      }
    }
  }

  std::vector<int> shown;
  std::vector<double> changes;
};

TEST_P(TiltTest, LoadsTheScenesTheReadingAsksForOnceArmed) {
  const TiltCase& c = GetParam();
  run(c.startScene, c.x, c.seconds);
  EXPECT_EQ(shown, c.scenes);
  if (c.scenes.size() > 1) {
    ASSERT_FALSE(changes.empty());
    // A scene loads once the frame that asked for it has ended: a frame or two later.
    EXPECT_GE(changes.front(), c.firstChange);
    EXPECT_LE(changes.front(), c.firstChange + 3 * TestApp::kFrame);
  }
}

// Readings are given as doubles and read as floats, as the platform hands them over.
const TiltCase kTiltCases[] = {
    {"PortraitRightLetGoBeforeArming", 0, held(0.95, 0.5, 1.5), 4, {0}, 0},
    {"PortraitRightHeldUntilArmed", 0, held(0.95, 0.5), 3, {0, 1}, 2.0},
    {"PortraitLeftAfterArming", 0, held(-0.95, 2.5), 3.5, {0, 2}, 2.5},
    {"PortraitFloatNinetyIsNotAbove", 0, held(0.9, 2.5), 4, {0}, 0},
    {"PortraitFloatMinusNinetyIsNotBelow", 0, held(-0.9, 2.5), 4, {0}, 0},
    {"PortraitJustAboveNinety", 0, held(0.901, 2.5), 3.5, {0, 1}, 2.5},
    {"PortraitBelowThresholdStays", 0, held(0.89, 0.5), 4, {0}, 0},
    {"OverviewFloatMinusEightyIsBelow", 1, held(-0.8, 2.5), 3.5, {1, 0}, 2.5},
    {"OverviewMinusSeventyNineStays", 1, held(-0.79, 2.5), 4, {1}, 0},
    {"OverviewTiltedTheOtherWayStays", 1, held(0.95, 0.5), 4, {1}, 0},
    {"OverviewLetGoBeforeArming", 1, held(-0.95, 0.5, 1.5), 4, {1}, 0},
    {"OverviewHeldUntilArmed", 1, held(-0.95, 0.5), 3, {1, 0}, 2.0},
    {"ShortcutsBackAfterArming", 2, held(-0.95, 2.5), 3.5, {2, 0}, 2.5},
    // The landscape watcher goes back on the same side the shortcuts came from: without the
    // let-go rule, a held tilt would swing between them every arming period.
    {"HeldLeftGoesOnceAndStays", 0, held(-1, 0.5), 10, {0, 2}, 2.0},
    {"HoverAroundMinusNinetyGoesOnce", 0, hovering(-0.89, -0.91), 10, {0, 2}, 2.0},
    {"HoverAroundNinetyGoesOnce", 0, hovering(0.89, 0.91), 10, {0, 1}, 2.0},
    {"HoverAroundMinusEightyGoesBackOnce", 1, hovering(-0.79, -0.81), 10, {1, 0}, 2.0},
    // Arrived holding the tilt: it counts once let go, and the main screen ignores it in turn.
    {"HeldSinceStartCountsAfterLetGo",
     2,
     [](double t, int) { return t < 3.0 || t >= 3.5 ? -1.0 : 0.0; },
     10,
     {2, 0},
     3.5},
};

INSTANTIATE_TEST_SUITE_P(Readings, TiltTest, ::testing::ValuesIn(kTiltCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TiltWatcherTest : public TiltTest {};

TEST_F(TiltWatcherTest, ShowsTheRawReadingEveryFrameAndArmsAfterTwoSeconds) {
  load();
  auto* watcher = dynamic_cast<手機翻轉02*>(app.host.scene()->component("手機翻轉02"));
  ASSERT_NE(watcher, nullptr);
  Input& input = app.host.input();
  input.tiltX = 0.95;
  input.tiltY = 0.25;
  input.tiltZ = -0.3;
  app.frames(1);
  EXPECT_EQ(app.text("tilt_text"), "x=0.95 y=0.25 z=-0.3");
  EXPECT_EQ(watcher->x, 0.95f);
  EXPECT_FALSE(watcher->開始執行);

  input.tiltX = -0.8;
  input.tiltY = 0;
  input.tiltZ = -1;
  app.frames(1);
  EXPECT_EQ(app.text("tilt_text"), "x=-0.8 y=0 z=-1");
  input.tiltX = 0;
  app.runFor(2.0);
  EXPECT_TRUE(watcher->開始執行);
  EXPECT_EQ(app.text("tilt_text"), "x=0 y=0 z=-1");
  EXPECT_EQ(app.host.sceneIndex(), kMainSceneIndex);
}

TEST_F(TiltWatcherTest, AnArmedWatcherLetsTheHostIdleUntilTheReadingChanges) {
  load();
  app.runFor(2.5);
  ASSERT_TRUE(dynamic_cast<TiltWatcher&>(*app.host.scene()->component("手機翻轉02")).開始執行);
  EXPECT_EQ(app.host.nextFrame(), std::nullopt);

  app.host.input().tiltX = 0.95;
  ASSERT_TRUE(app.host.nextFrame());
  EXPECT_LE(*app.host.nextFrame(), clock.now());
  app.host.step();
  EXPECT_EQ(app.host.sceneIndex(), kOverviewSceneIndex);
}

TEST_F(TiltWatcherTest, EachSceneFixesItsOrientationAndTheButtonsSwitchAtOnce) {
  load();
  EXPECT_EQ(app.world.orientation.get(), Orientation::Portrait);
  const struct {
    const char* component;
    const char* operation;
    int scene;
    Orientation orientation;
  } steps[] = {
      {"手機翻轉", "手機側翻", kOverviewSceneIndex, Orientation::LandscapeRight},
      {"手機翻轉", "手機正向", kMainSceneIndex, Orientation::Portrait},
      {"control_v1", "切換場景2", kGesturesSceneIndex, Orientation::LandscapeRight},
      {"手機翻轉", "手機正向", kMainSceneIndex, Orientation::Portrait},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(app.host.call(std::string(step.component) + "." + step.operation), std::nullopt)
        << step.operation;
    EXPECT_EQ(app.host.sceneIndex(), step.scene) << step.operation;
    EXPECT_EQ(app.world.orientation.get(), step.orientation) << step.operation;
  }
}

}  // namespace
}  // namespace zr
