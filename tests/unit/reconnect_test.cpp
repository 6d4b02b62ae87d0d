#include <gtest/gtest.h>

#include "support/descriptors.hpp"
#include "support/eventually.hpp"
#include "support/memory_app.hpp"

namespace zr {
namespace {

class ReconnectTest : public testing::MemoryAppTest {
 protected:
  std::weak_ptr<Component> controllerOfThisScene() {
    for (const auto& [name, component] : app.host.scene()->components())
      if (name == kControllerName) return component;
    return {};
  }
};

TEST_F(ReconnectTest, TheDelayedReconnectRunsThreeSecondsAfterEachPress) {
  // Without a /24 to search the reconnect starts no search thread, whose probes would move the
  // virtual clock under the frames.
  network.setOwnAddresses({{"fe80::1", false}});
  load();
  c().延遲重新連線開關();
  app.frames(1);
  c().延遲重新連線開關();
  app.frames(1);
  EXPECT_FALSE(c().開啟延遲連線);
  app.runFor(2.9);
  EXPECT_FALSE(app.logged("重新連線"));
  app.runFor(0.2);
  const auto& lines = app.logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "開始關閉TSD3"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "重新連線開始"), 2);
  // Each run went on to the search start, which found no prefix.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ipCK_1字數 : "), 4);
  EXPECT_FALSE(c().tSD3.joinable());
}

TEST_F(ReconnectTest, TheFrameLoopReconnectLinksWhenThereIsNoLink) {
  load();
  EXPECT_FALSE(c().isConnect.get());
  withDevice();
  c().確認是否要重新連線 = true;
  app.frames(1);
  EXPECT_TRUE(app.logged("暫停後重新連線+++++++++++++++"));
  EXPECT_TRUE(c().isConnect.get());
  EXPECT_TRUE(c().Tcp_ck.get());
  EXPECT_FALSE(c().確認是否要重新連線);
}

// The remembered device has gone silent: one frame probes it for its second, gives up and
// clears the request, and the frames after it neither probe again nor end early.
TEST_F(ReconnectTest, WithTheRememberedDeviceGoneTheRequestIsClearedAfterOneFrame) {
  withDevice();
  load();
  app.runFor(2.5);
  wire();
  network.setDevice(kDevice, MemoryNetwork::Behaviour::NoAnswer);
  c().確認是否要重新連線 = true;
  ASSERT_TRUE(c().needsFrames());
  const double raised = clock.now();
  app.frames(1);
  EXPECT_FALSE(c().確認是否要重新連線);
  EXPECT_GE(clock.now() - raised, 1.0) << "the frame probed for its whole second";
  EXPECT_FALSE(c().needsFrames());
  c().b2_button();
  app.frames(3);
  const auto& lines = app.logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "暫停後重新連線+++++++++++++++"), 1);
  EXPECT_EQ(wire(), "?12\n\r\n") << "the frame went on to the zone selection";
}

TEST_F(ReconnectTest, WithALinkAlreadyOpenTheFrameEndsAndTheRequestStays) {
  withDevice();
  load();
  c().確認是否要重新連線 = true;
  app.frames(3);
  const auto& lines = app.logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "暫停後重新連線+++++++++++++++"), 3);
  EXPECT_TRUE(c().確認是否要重新連線);
  EXPECT_EQ(wire(), "");  // the zone selection step never ran
}

TEST_F(ReconnectTest, ALostLinkIsNoticedByItsReader) {
  withDevice();
  load();
  network.dropLinks(kDevice);
  app.frames(1);
  EXPECT_FALSE(c().isConnect.get());
  EXPECT_TRUE(c().Tcp_ck.get());
  // The lost link is still held, shut down, until something replaces it.
  EXPECT_TRUE(c().tc.get());
  EXPECT_EQ(network.openLinks(), 0);
}

// A new connect ends the link it replaces: there is one link and one reader at a time.
TEST_F(ReconnectTest, AReconnectAfterALostLinkReplacesItWhole) {
  withDevice();
  load();
  app.frames(1);
  wire();
  const long threads = testing::runningThreads();
  network.dropLinks(kDevice);
  app.frames(1);
  c().確認是否要重新連線 = true;
  app.frames(1);
  EXPECT_TRUE(c().isConnect.get());
  EXPECT_EQ(network.openLinks(), 1);
  EXPECT_EQ(testing::runningThreads(), threads);
  c().send("?12\n\r");
  app.frames(1);
  EXPECT_EQ(wire(), "?12\n\r\n");
  EXPECT_EQ(c().readData_rx.get(), "#>12000000001007071001");
}

// Leaving the main screen closes its link and joins its reader while the scene goes, so its
// controller is gone as soon as the next scene is in.
TEST_F(ReconnectTest, ALeftMainScreenLeavesNoControllerLinkOrReaderBehind) {
  withDevice();
  load();
  const long threads = testing::runningThreads();
  const std::weak_ptr<Component> left = controllerOfThisScene();
  ASSERT_FALSE(left.expired());
  app.host.pause(true);
  EXPECT_EQ(app.host.sceneIndex(), kPauseSceneIndex);
  EXPECT_TRUE(left.expired());
  EXPECT_EQ(network.openLinks(), 0);
  EXPECT_EQ(testing::runningThreads(), threads - 1);

  app.runFor(1.1);
  EXPECT_EQ(app.host.sceneIndex(), kMainSceneIndex);
  EXPECT_EQ(network.openLinks(), 1);
  EXPECT_EQ(testing::runningThreads(), threads);
}

TEST_F(ReconnectTest, AControllerDroppedWithoutLeavingEndsWithItsReader) {
  withDevice();
  std::weak_ptr<Component> orphan;
  {
    auto scene = makeMainScene(app.host, app.world);
    orphan = scene->components().front().second;
    scene->components().front().second->start();
    EXPECT_EQ(network.openLinks(), 1);
  }
  // Its reader still owns it while the link is up; the device closing the link ends both.
  EXPECT_FALSE(orphan.expired());
  network.dropLinks(kDevice);
  testing::eventually([&] { return orphan.expired(); }, std::chrono::seconds(2));
  EXPECT_TRUE(orphan.expired());
}

}  // namespace
}  // namespace zr
