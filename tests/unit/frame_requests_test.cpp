#include <gtest/gtest.h>

#include <functional>

#include "support/memory_app.hpp"
#include "support/test_names.hpp"

namespace zr {
namespace {

using FrameRequestsTest = testing::LinkedAppTest;

struct RequestCase {
  const char* name;
  std::function<void(control_v1&)> raise;
  bool linked;       // Tcp_ck while the request waits
  bool needsFrames;  // before the next frame
  bool stillAfter;   // after it
};

class PendingRequestTest : public FrameRequestsTest,
                           public ::testing::WithParamInterface<RequestCase> {};

// A request keeps frames running until the frame that carries it out; one that waits for the
// link does not, nor one that stays after its first frame and only repeats the same pictures
// (the header's 11, a swipe's 7, 10 or 12); a running search does while it runs.
TEST_P(PendingRequestTest, KeepsFramesRunningUntilCarriedOut) {
  const RequestCase& t = GetParam();
  c().Tcp_ck.set(t.linked);
  ASSERT_FALSE(c().needsFrames());
  t.raise(c());
  EXPECT_EQ(c().needsFrames(), t.needsFrames);
  app.frames(1);
  EXPECT_EQ(c().needsFrames(), t.stillAfter);
}

const RequestCase kRequests[] = {
    {"zone", [](control_v1& c) { c.Select_button = 3; }, true, true, false},
    {"zone without link", [](control_v1& c) { c.Select_button = 3; }, false, false, false},
    {"header", [](control_v1& c) { c.Select_button = 11; }, true, true, false},
    {"swipe past zone 6", [](control_v1& c) { c.Select_button = 7; }, true, true, false},
    {"swipe left after the header", [](control_v1& c) { c.Select_button = 10; }, true, true, false},
    {"swipe right after the header", [](control_v1& c) { c.Select_button = 12; }, true, true,
     false},
    {"all zones on", [](control_v1& c) { c.Select_button1 = 8; }, true, true, false},
    {"unit button 7", [](control_v1& c) { c.Select_button1 = 7; }, true, true, false},
    {"relabel", [](control_v1& c) { c.min_bt = 1; }, true, true, false},
    {"relabel without link", [](control_v1& c) { c.min_bt = 1; }, false, false, false},
    {"party restore", [](control_v1& c) { c.partymode_ckck = true; }, false, true, false},
    {"delayed reconnect", [](control_v1& c) { c.開啟延遲連線 = true; }, true, true, false},
    {"search display", [](control_v1& c) { c.自動連線顯示文字執行.set(true); }, true, true, true},
};

INSTANTIATE_TEST_SUITE_P(EveryRequest, PendingRequestTest, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return testing::nameOf(info.param.name); });

TEST_F(FrameRequestsTest, ARequestWaitingForTheLinkAsksForFramesOnceTheLinkIsUp) {
  c().Tcp_ck.set(false);
  c().Select_button = 4;
  app.frames(1);
  ASSERT_FALSE(c().needsFrames());
  c().Tcp_ck.set(true);
  EXPECT_TRUE(c().needsFrames());
  app.frames(1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"?14"}));
}

// A swipe's request outside the zones, on an idle app: the host runs the next frame, which
// clears the zone highlights.
TEST_F(FrameRequestsTest, ASwipesRequestOutsideTheZonesGetsTheNextFrame) {
  app.runFor(2.5);
  c().b4_button();
  app.runFor(1.0);  // past the status and the swipes' re-enabling
  ASSERT_EQ(app.picture("image_b4"), "Sprite_true");
  ASSERT_EQ(app.host.nextFrame(), std::nullopt);
  for (const int request : {7, 10, 12}) {
    c().Select_button = request;
    ASSERT_NE(app.host.nextFrame(), std::nullopt) << request;
    app.frames(1);
    EXPECT_EQ(app.picture("image_b4"), "Sprite_false") << request;
    EXPECT_EQ(app.host.nextFrame(), std::nullopt) << request;
  }
}

TEST_F(FrameRequestsTest, AZonePressRunsItsFrameAtOnceThenSleepsUntilTheStatusIsDue) {
  Host& host = app.host;
  // Past the tilt watcher's arming, the last delayed call of scene start.
  app.runFor(2.5);
  wire();  // the unit refresh after scene start
  ASSERT_EQ(host.nextFrame(), std::nullopt) << "idle once linked and shown";
  host.call("b3_button");
  const double pressed = clock.now();
  ASSERT_EQ(host.nextFrame(), pressed);
  host.step();
  network.settle();
  EXPECT_EQ(lines(), (std::vector<std::string>{"?13"}));
  // The reader's line asks for one frame, at the frame rate; then no ticks until the status is
  // applied 0.1 s after the query.
  EXPECT_EQ(host.nextFrame(), pressed + host.frameInterval());
  clock.advance(host.frameInterval());
  host.step();
  EXPECT_EQ(host.nextFrame(), pressed + 0.1);
}

}  // namespace
}  // namespace zr
