#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "platform/sqlite_store.hpp"
#include "support/memory_network.hpp"
#include "support/test_app.hpp"

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDevice = "127.0.50.31";

// The app on a real settings file, started anew as a user would start it again.
class SourceNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zr-names-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    network_.setOwnAddresses({{"127.0.0.1", true}});
    network_.setDevice(kDevice, MemoryNetwork::Behaviour::Amplifier);
    {
      SqliteStore store(path());
      store.write("IP_CK", kDevice);
      store.save();
    }
  }
  void TearDown() override {
    app_.reset();
    store_.reset();
    fs::remove_all(dir_);
  }
  std::string path() const { return (dir_ / "settings.db").string(); }

  void start() {
    app_.reset();
    store_.reset();
    store_ = std::make_unique<SqliteStore>(path());
    app_ = std::make_unique<testing::TestApp>(clock_, network_, *store_);
    app_->beforeFrame = [this] { clock_.advance(testing::TestApp::kFrame); };
    app_->afterFrame = [this] { network_.settle(); };
    app_->load();
    app_->runFor(0.7);
  }
  control_v1& c() { return app_->controller(); }
  void rename(int source, const std::string& name) {
    const std::string n = std::to_string(source);
    app_->widget<InputField>("mainInputField_" + n).setText(name);
    ASSERT_EQ(app_->host.call(kControllerName, "source" + n + "_CK"), std::nullopt);
  }

  fs::path dir_;
  VirtualClock clock_;
  MemoryNetwork network_;
  std::unique_ptr<SqliteStore> store_;
  std::unique_ptr<testing::TestApp> app_;
};

TEST_F(SourceNamesTest, NamesSurviveARestartExactlyAsTyped) {
  const std::string longName(300, 'x');
  start();
  c().Treble1_Bass_TRUE();
  rename(1, "黑膠唱盤");
  rename(2, "");
  rename(3, "Bob's \"den\"'; DROP TABLE settings; --");
  rename(4, longName);
  // The panel's labels show a new name only when it opens again.
  EXPECT_EQ(app_->text("source1"), "source1");

  start();
  c().Treble1_Bass_TRUE();
  const std::vector<std::string> expected = {
      "黑膠唱盤", "", "Bob's \"den\"'; DROP TABLE settings; --", longName, "source5", "source6"};
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(app_->text("source" + std::to_string(n)), expected[n - 1]);
    EXPECT_EQ(app_->widget<InputField>("mainInputField_" + std::to_string(n)).text(),
              expected[n - 1]);
    EXPECT_EQ(store_->find("source1" + std::to_string(n)),
              n <= 4 ? std::optional(expected[n - 1]) : std::nullopt);
  }
  c().source1_1_CK();
  EXPECT_EQ(app_->text("CH_text1"), "黑膠唱盤");
}

}  // namespace
}  // namespace zr
