#include <gtest/gtest.h>
#include <QAccessible>

#include <chrono>
#include <memory>

#include "app_window.hpp"
#include "sim/amp_server.hpp"
#include "support/recording_amplifiers.hpp"

namespace zr::ui {
namespace {

const QString kShots = QStringLiteral(ZR_SCREENSHOT_DIR);

class LinkStripTest : public AppWindowTest {
 protected:
  QString strip() { return text(QStringLiteral("linkStripText")); }
  bool stripShows(const QString& wanted) {
    return waitFor([&] { return strip() == wanted; });
  }
  // The opacity it is drawn with, its ancestors' included.
  double shownOpacity(const QString& name) {
    double opacity = 1;
    for (QQuickItem* at = item(name); at; at = at->parentItem()) opacity *= at->opacity();
    return opacity;
  }
  void shoot(const char* name) {
    EXPECT_TRUE(window_->grabWindow().save(kShots + QString::fromUtf8(name)));
  }
};

// The amplifier stops while the app runs and starts again: the strip tells both, with no press.
TEST_F(LinkStripTest, AnAmplifierStoppedIsShownLostAndStartedAgainIsShownConnected) {
  auto amp = std::make_unique<sim::AmpServerThread>(testing::recordingAmplifiers({"127.0.41.1"}));
  // Named in the unit names panel.
  open("127.0.41.1", {{"127.0.41.1紀錄名稱m1", "Living room"}});
  ASSERT_TRUE(stripShows(QStringLiteral("Connected to Living room at 127.0.41.1")));
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(item("linkStripNotice"));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->role(), QAccessible::Notification);
  EXPECT_EQ(reader->text(QAccessible::Name), strip());
  EXPECT_EQ(shownOpacity("POWER_BUTTON"), 1.0);
  shoot("link_up.png");

  amp.reset();
  const auto stopped = std::chrono::steady_clock::now();
  ASSERT_TRUE(waitFor([&] { return strip().startsWith(QStringLiteral("Connection lost")); }));
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(2));
  EXPECT_TRUE(strip().startsWith(QStringLiteral("Connection lost — trying again in ")));
  EXPECT_TRUE(item("linkTryNow")->isVisible());
  EXPECT_EQ(reader->text(QAccessible::Name), strip());
  EXPECT_LT(shownOpacity("POWER_BUTTON"), 1.0);
  shoot("link_lost.png");

  amp = std::make_unique<sim::AmpServerThread>(testing::recordingAmplifiers({"127.0.41.1"}));
  ASSERT_TRUE(stripShows(QStringLiteral("Connected to Living room at 127.0.41.1")));
  EXPECT_FALSE(item("linkTryNow")->isVisible());
  EXPECT_EQ(controller().read_Connection.get(), "#");
}

TEST_F(LinkStripTest, ASilentAmplifierIsShownAsNoAnswer) {
  sim::AmpServerThread amp(testing::recordingAmplifiers({"127.0.41.2"}, true));
  open("127.0.41.2");
  ASSERT_TRUE(stripShows(QStringLiteral("No answer from MASTER at 127.0.41.2")));
  shoot("link_silent.png");
}

// Nothing to try: the empty state offers the ways to an amplifier, and a control that needs one
// says so when pressed.
TEST_F(LinkStripTest, WithNoAmplifierTheScreenSaysNotConnectedAndOffersTheWaysToOne) {
  open("127.0.41.3", {{"auto_reconnect", "0"}});
  ASSERT_TRUE(stripShows(QStringLiteral("Not connected")));
  EXPECT_TRUE(waitFor([&] { return find(window_->contentItem(), "linkStripAddress"); }));
  EXPECT_LT(shownOpacity("POWER_BUTTON"), 1.0);
  shoot("link_none.png");
}

TEST_F(LinkStripTest, APressWithNoLinkIsRefusedWithWhy) {
  open("127.0.41.4");
  ASSERT_TRUE(waitFor([&] { return strip().startsWith(QStringLiteral("Connection lost")); }));
  QString told;
  QObject::connect(&app_->bridge(), &SceneBridge::failed,
                   [&](const QString&, const QString& message) { told = message; });
  click("POWER_BUTTON");
  EXPECT_TRUE(waitFor([&] { return told == QStringLiteral("Not connected to the amplifier"); }));
}

// A slow amplifier answers the press's query after its check: the screen says the power was not
// switched and who did not answer, and the button still shows what the amplifier last said.
TEST_F(LinkStripTest, APressTheAmplifierAnswersTooLateIsToldAndChangesNothing) {
  sim::ServerOptions slow = testing::recordingAmplifiers({"127.0.41.5"});
  slow.replyDelay = std::chrono::milliseconds(500);
  sim::AmpServerThread amp(slow);
  open("127.0.41.5");
  ASSERT_TRUE(stripShows(QStringLiteral("Connected to MASTER at 127.0.41.5")));
  ASSERT_TRUE(waitFor([&] { return !app_->host().pending("POWER_BUTTON_CK_1"); }));
  const QString before = source(QStringLiteral("POWER_BUTTON_Image"));
  click("POWER_BUTTON");
  ASSERT_TRUE(waitFor([&] {
    return text(QStringLiteral("actionNoticeText")) ==
           QStringLiteral("Power not switched: no answer from MASTER at 127.0.41.5");
  }));
  EXPECT_TRUE(item("actionNotice")->isVisible());
  EXPECT_EQ(source(QStringLiteral("POWER_BUTTON_Image")), before);
  EXPECT_EQ(amp.server().received("127.0.41.5").back(), "?11");
}

}  // namespace
}  // namespace zr::ui
