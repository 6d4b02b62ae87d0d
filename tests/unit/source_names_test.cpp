/*
 * Types names for the sources, starts the app again on the same settings file and expects labels,
 * input fields and stored values to match what was typed. The names cover an empty one, quotes
 * with SQL text, non-Latin text and 300 characters; sources 5 and 6 are left alone to show the
 * defaults.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/restartable_app.hpp"

namespace zr {
namespace {

constexpr const char* kDevice = "127.0.50.31";

// The app on a real settings file, started anew as a user would start it again.
class SourceNamesTest : public testing::RestartableAppTest {
 protected:
  SourceNamesTest() {
    network.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
    seed({{"IP_CK", kDevice}});
  }

  void start() {
    RestartableAppTest::start();
    app().runFor(0.7);
  }
  void rename(int source, const std::string& name) {
    const std::string n = std::to_string(source);
    app().widget<InputField>("mainInputField_" + n).type(name);
    ASSERT_EQ(app().host.call("source" + n + "_CK"), std::nullopt);
  }
};

TEST_F(SourceNamesTest, NamesSurviveARestartExactlyAsTyped) {
  const std::string longName(300, 'x');
  start();
  c().Treble1_Bass_TRUE();
  rename(1, "黑膠唱盤");
  rename(2, "");
  rename(3, "Bob's \"den\"'; DROP TABLE settings; --");
  rename(4, longName);
  // The panel's labels show a new name at once.
  EXPECT_EQ(app().text("source1"), "黑膠唱盤");

  start();
  c().Treble1_Bass_TRUE();
  const std::vector<std::string> expected = {
      "黑膠唱盤", "", "Bob's \"den\"'; DROP TABLE settings; --", longName, "source5", "source6"};
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(app().text("source" + std::to_string(n)), expected[n - 1]);
    EXPECT_EQ(app().widget<InputField>("mainInputField_" + std::to_string(n)).text(),
              expected[n - 1]);
    // The key is source1 followed by the number, so source 2 is stored under source12. An empty
    // name is stored as typed, while the default labels of sources 5 and 6 have no entry.
    EXPECT_EQ(store().find("source1" + std::to_string(n)),
              n <= 4 ? std::optional(expected[n - 1]) : std::nullopt);
  }
  c().source1_1_CK();
  EXPECT_EQ(app().text("CH_text1"), "黑膠唱盤");
}

}  // namespace
}  // namespace zr
