#include <gtest/gtest.h>

#include "support/memory_app.hpp"

namespace zr {
namespace {

class ReconnectTest : public testing::MemoryAppTest {};

TEST_F(ReconnectTest, TheDelayedReconnectRunsThreeSecondsAfterEachPress) {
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
  // The reader marks the link lost on its own thread, after the stream has ended.
  for (int i = 0; i < 200 && c().isConnect.get(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(c().isConnect.get());
  EXPECT_TRUE(c().Tcp_ck.get());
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
  for (int i = 0; i < 200 && !orphan.expired(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(orphan.expired());
}

}  // namespace
}  // namespace zr
