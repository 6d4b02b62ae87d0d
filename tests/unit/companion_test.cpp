/*
 * Operations are called by name through the app's host and judged by what they return, which
 * panels show, which scene is loaded and what the recorded launcher was asked, told to start or
 * told to open. Each test seeds the store and the launcher as it needs, calls load(), then
 * presses. Where the log is compared exactly, the lines of the load are drained first, so that the
 * later take() holds the operation's own lines. The device refuses connections throughout, so
 * nothing here depends on a link.
 */
#include <gtest/gtest.h>

#include "support/memory_app.hpp"

namespace zr {
namespace {

constexpr const char* kStreamingApp = "com.tessaly.Ombrevo";

class CompanionTest : public testing::MemoryAppTest {
 protected:
  void SetUp() override {
    network.setDevice(kDevice, MemoryNetwork::Behaviour::Refusing);
    store.write("IP_CK", kDevice);
  }
  // Nothing returned means the operation succeeded; a string is the reason it failed.
  std::optional<std::string> call(const std::string& operation) { return app.host.call(operation); }
  bool shown(const std::string& panel) { return app.widget<Panel>(panel).shown(); }
  testing::RecordingApps& apps = app.apps;
};

// One row of the APPCK table: the launcher and store before the press, then the exact calls and
// result expected after it.
struct AppCase {
  const char* name;
  bool installed;
  const char* storeAddress;  // seeded, or null for the default
  std::vector<std::string> started;
  std::vector<std::string> opened;
  std::optional<std::string> failure;
};

class AppckTest : public CompanionTest, public ::testing::WithParamInterface<AppCase> {};

// One launch serves both starts: the launcher is asked once for the package, though an installed
// app appears twice in the started list.
TEST_P(AppckTest, StartsTheAppTwiceOrOpensItsStorePageOnce) {
  const AppCase& c = GetParam();
  if (c.installed) apps.installed.insert(kStreamingApp);
  if (c.storeAddress) store.write("app_store_address", c.storeAddress);
  load();
  app.frames(1);
  // Collects what the load and the first frame logged; without it the exact comparison with take()
  // below would see those lines too.
  app.logLines();

  EXPECT_EQ(call("APPCK"), c.failure);
  EXPECT_EQ(apps.asked, std::vector<std::string>{kStreamingApp});
  EXPECT_EQ(apps.started, c.started);
  EXPECT_EQ(apps.opened, c.opened);
  // The launch obtained for the app has to be released by the time the operation returns, on the
  // failing path as well.
  EXPECT_EQ(apps.liveLaunches, 0);
  // A failed second start is the operation's only trace beyond the store page.
  const std::vector<std::string> log =
      c.failure ? std::vector<std::string>{"APPCK: " + *c.failure} : std::vector<std::string>{};
  EXPECT_EQ(app.log.take(), log);
  // Neither outcome may bring up a panel or leave the main scene.
  EXPECT_FALSE(shown("自動搜尋確認頁"));
  EXPECT_FALSE(shown("P3mobileIP"));
  EXPECT_EQ(app.host.sceneIndex(), kMainSceneIndex);
}

const AppCase kAppCases[] = {
    {"Installed", true, nullptr, {kStreamingApp, kStreamingApp}, {}, std::nullopt},
    {"Missing",
     false,
     nullptr,
     {},
     {"https://play.google.com/store/apps/details?id=com.tessaly.Ombrevo"},
     "not installed"},
    {"MissingWithAnotherStore",
     false,
     "https://store.example",
     {},
     {"https://store.example/store/apps/details?id=com.tessaly.Ombrevo"},
     "not installed"},
};

INSTANTIATE_TEST_SUITE_P(Companion, AppckTest, ::testing::ValuesIn(kAppCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompanionTest, SecondAppOpensItsStorePageWithoutAskingWhetherItIsInstalled) {
  // Installed on purpose: the store page must open all the same, which shows that this operation
  // does not look at the launcher's answer.
  apps.installed.insert("com.tessaly.Quillora");
  load();
  EXPECT_EQ(call("呼叫安卓app"), std::nullopt);
  EXPECT_TRUE(apps.asked.empty());
  EXPECT_TRUE(apps.started.empty());
  EXPECT_EQ(apps.opened, std::vector<std::string>{
                             "https://play.google.com/store/apps/details?id=com.tessaly.Quillora"
                             "&hl=zh_TW"});
}

// The app is not installed here, so the press falls through to the store page, and that fails too.
// The failure then names the address that could not be opened in place of "not installed", and the
// log carries the same text after the operation's name.
TEST_F(CompanionTest, NothingToOpenTheStorePageEndsTheOperationInTheLog) {
  apps.canOpen = false;
  load();
  app.logLines();
  EXPECT_EQ(call("APPCK"),
            "nothing opens https://play.google.com/store/apps/details?id="
            "com.tessaly.Ombrevo");
  EXPECT_TRUE(apps.started.empty());
  EXPECT_EQ(apps.liveLaunches, 0);
  EXPECT_EQ(app.log.take(), std::vector<std::string>{"APPCK: nothing opens "
                                                     "https://play.google.com/store/apps/"
                                                     "details?id=com.tessaly.Ombrevo"});
}

TEST_F(CompanionTest, ConfirmationPageAndPhoneAddressPanelTakeTurns) {
  load();
  app.frames(1);
  // Filled in so that the clearing done by opening the confirmation page can be seen.
  app.widget<InputField>("IP_000").setText("127.0.50.7");

  EXPECT_EQ(call("mobile_phone_ck_BT"), std::nullopt);
  EXPECT_TRUE(shown("P3mobileIP"));
  EXPECT_EQ(app.text("mobileIP"), kPhone);

  EXPECT_EQ(call("啟動提示視窗"), std::nullopt);
  EXPECT_EQ(app.widget<InputField>("IP_000").text(), "");
  EXPECT_TRUE(shown("自動搜尋確認頁"));
  EXPECT_FALSE(shown("P3mobileIP"));

  // Closing the confirmation page brings the phone panel back with its address, without another
  // call to mobile_phone_ck_BT.
  EXPECT_EQ(call("關閉提示視窗"), std::nullopt);
  EXPECT_FALSE(shown("自動搜尋確認頁"));
  EXPECT_TRUE(shown("P3mobileIP"));
  EXPECT_EQ(app.text("mobileIP"), kPhone);
}

TEST_F(CompanionTest, PhonePanelShowsTheStoredAddressNotTheFoundOne) {
  load();
  // What the last scene start stored, even if the phone has moved since.
  store.write("mobile_phone_IP", "192.168.1.37");
  EXPECT_EQ(call("mobile_phone_ck_BT"), std::nullopt);
  EXPECT_EQ(app.text("mobileIP"), "192.168.1.37");
}

TEST_F(CompanionTest, SceneSwitchesLoadTheirScenes) {
  const struct {
    const char* operation;
    int scene;
  } switches[] = {
      {"切換場景1", kMainSceneIndex},
      {"切換場景2", kGesturesSceneIndex},
      {"切換場景01", kPauseSceneIndex},
  };
  // Each switch starts from a fresh load. The pause screen has to stay last in the table, because
  // the timing checks after the loop go on from the scene it leaves.
  for (const auto& s : switches) {
    load();
    EXPECT_EQ(call(s.operation), std::nullopt) << s.operation;
    EXPECT_EQ(app.host.sceneIndex(), s.scene) << s.operation;
  }
  // The pause screen brings a fresh main screen a second later.
  app.runFor(0.95);
  // The two runs straddle the one-second wait: at 0.95 s the pause screen is still up, at 1.05 s
  // the main screen has replaced it.
  EXPECT_EQ(app.host.sceneIndex(), kPauseSceneIndex);
  app.runFor(0.1);
  EXPECT_EQ(app.host.sceneIndex(), kMainSceneIndex);
}

TEST_F(CompanionTest, AutomaticConnectionDoesNothing) {
  load();
  app.frames(1);
  app.logLines();
  EXPECT_EQ(call("Automatic_connection_001"), std::nullopt);
  // A further frame gives any work put off by the call a chance to show before the checks.
  app.frames(1);
  EXPECT_EQ(app.host.sceneIndex(), kMainSceneIndex);
  EXPECT_TRUE(app.log.take().empty());
  EXPECT_TRUE(apps.asked.empty());
  EXPECT_TRUE(apps.opened.empty());
}

}  // namespace
}  // namespace zr
