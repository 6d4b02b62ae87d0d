/*
 * Desktop app launching is tested with recording hooks in place of real commands and a real
 * browser. An app counts as installed through a command in the store, a repeated start is
 * swallowed within a set time on the virtual clock, and addresses go to the open hook unless the
 * loopback guard is on. The fixture's store, clock and environment stay changeable after
 * construction, and each test alters them between calls to see the effect at the next one.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop_apps.hpp"

namespace zr {
namespace {

class DesktopAppsTest : public ::testing::Test {
 protected:
  DesktopAppsTest()
      : apps(store, log, clock,
             {[this](const std::string& command) { ran.push_back(command); },
              [this](const std::string& address) { opened.push_back(address); }}) {}
  // The environment outlives a test, and one test switches the guard off: it is turned on again
  // here whatever the test did.
  ~DesktopAppsTest() override { setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 1); }

  MemoryStore store;
  DebugLog log;
  VirtualClock clock;
  std::vector<std::string> ran;
  std::vector<std::string> opened;
  // Declared last so that the store, log, clock and lists it works on are built before it and
  // destroyed after it.
  DesktopAppsAndLinks apps;
};

TEST_F(DesktopAppsTest, AnAppIsInstalledWhenACommandIsConfiguredForIt) {
  store.write("app_command_com.tessaly.Ombrevo", "player --fullscreen 'my list'");
  // A command of nothing but blanks counts as none.
  store.write("app_command_com.example.blank", "  \t");
  EXPECT_EQ(apps.launchFor("com.tessaly.Quillora"), nullptr);
  EXPECT_EQ(apps.launchFor("com.example.blank"), nullptr);
  const auto launch = apps.launchFor("com.tessaly.Ombrevo");
  ASSERT_NE(launch, nullptr);
  EXPECT_EQ(launch->package(), "com.tessaly.Ombrevo");

  apps.start(launch.get());
  // The command reaches the hook as one string, quotes included.
  EXPECT_EQ(ran, std::vector<std::string>{"player --fullscreen 'my list'"});
  EXPECT_THROW(apps.start(nullptr), AppError);
  EXPECT_EQ(ran.size(), 1u);
}

// One press starts the app and then starts it again: on a desktop that is a second window.
TEST_F(DesktopAppsTest, ASecondStartOfTheSameProgramWithinTheSettingIsTheFirstOne) {
  store.write("app_command_com.tessaly.Ombrevo", "player");
  store.write("app_command_com.example.other", "other");
  const auto player = apps.launchFor("com.tessaly.Ombrevo");
  const auto other = apps.launchFor("com.example.other");
  // One start in a timed sequence, and whether it should reach the run hook.
  struct Step {
    double after;  // seconds since the step before
    const AppLaunch* launch;
    bool runs;
  };
  const auto check = [&](const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      clock.advance(steps[i].after);
      // Emptied before each start, so the size tells about this step alone.
      ran.clear();
      apps.start(steps[i].launch);
      EXPECT_EQ(ran.size(), steps[i].runs ? 1u : 0u) << "step " << i;
    }
  };
  // The time counts from the last start that ran, not from a swallowed one: the fourth step comes
  // 0.02 s after a swallowed start but 1.01 s after the first, and runs. Only the latest program
  // is remembered: the last step is 0.6 s after the player's own start, yet runs because the other
  // program started in between.
  check({{0, player.get(), true},
         {0, player.get(), false},
         {0.99, player.get(), false},
         {0.02, player.get(), true},
         {0.5, other.get(), true},
         {0.1, player.get(), true}});
  EXPECT_EQ(log.take(), (std::vector<std::string>{"started once already: player",
                                                  "started once already: player"}));

  // Off: every start runs, as a phone's would.
  store.write("app_start_once_seconds", "0");
  check({{5, player.get(), true}, {0, player.get(), true}});
  // A setting that is no number starts it every time too.
  store.write("app_start_once_seconds", "soon");
  check({{0, player.get(), true}});
  store.write("app_start_once_seconds", "3");
  // With three seconds, the start at 2.5 s is swallowed and the one at 2.5 + 0.6 = 3.1 s runs.
  check({{5, player.get(), true}, {2.5, player.get(), false}, {0.6, player.get(), true}});
}

TEST_F(DesktopAppsTest, UnderTheLoopbackGuardAnAddressIsLoggedNeverOpened) {
  const std::string page = "https://play.google.com/store/apps/details?id=com.tessaly.Ombrevo";
  setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 1);
  apps.openAddress(page);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(log.take(),
            std::vector<std::string>{"not opened under ZONE_REMOTE_LOOPBACK_ONLY: " + page});

  // The hook here only records: nothing is opened for real.
  setenv("ZONE_REMOTE_LOOPBACK_ONLY", "0", 1);
  // The value counts, not merely the variable's presence: "0" lets the address through to the
  // hook.
  apps.openAddress(page);
  EXPECT_EQ(opened, std::vector<std::string>{page});
  EXPECT_TRUE(log.take().empty());
}

}  // namespace
}  // namespace zr
