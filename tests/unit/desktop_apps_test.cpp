#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop_apps.hpp"

namespace zr {
namespace {

class DesktopAppsTest : public ::testing::Test {
 protected:
  DesktopAppsTest()
      : apps(store, log,
             {[this](const std::string& command) { ran.push_back(command); },
              [this](const std::string& address) { opened.push_back(address); }}) {}
  ~DesktopAppsTest() override { setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 1); }

  MemoryStore store;
  DebugLog log;
  std::vector<std::string> ran;
  std::vector<std::string> opened;
  DesktopAppsAndLinks apps;
};

TEST_F(DesktopAppsTest, AnAppIsInstalledWhenACommandIsConfiguredForIt) {
  store.write("app_command_com.tessaly.Ombrevo", "player --fullscreen 'my list'");
  store.write("app_command_com.example.blank", "  \t");
  EXPECT_EQ(apps.launchFor("com.tessaly.Quillora"), nullptr);
  EXPECT_EQ(apps.launchFor("com.example.blank"), nullptr);
  const auto launch = apps.launchFor("com.tessaly.Ombrevo");
  ASSERT_NE(launch, nullptr);
  EXPECT_EQ(launch->package(), "com.tessaly.Ombrevo");

  apps.start(launch.get());
  apps.start(launch.get());
  EXPECT_EQ(ran, (std::vector<std::string>{"player --fullscreen 'my list'",
                                           "player --fullscreen 'my list'"}));
  EXPECT_THROW(apps.start(nullptr), AppError);
  EXPECT_EQ(ran.size(), 2u);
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
  apps.openAddress(page);
  EXPECT_EQ(opened, std::vector<std::string>{page});
  EXPECT_TRUE(log.take().empty());
}

}  // namespace
}  // namespace zr
