#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sqlite_store.hpp"
#include "support/memory_network.hpp"
#include "support/temp_dir.hpp"
#include "support/test_app.hpp"

namespace zr::testing {

// The app on virtual time over a real settings file that outlives it, as a user starts the app
// again: start() ends the app and its store, if running, and opens new ones on the same file.
// Every frame advances the clock by one frame and waits until the readers have handled every
// line; the in-memory network lives as long as the test.
class RestartableAppTest : public ::testing::Test {
 protected:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  RestartableAppTest() {
    network.setOwnAddresses({{"127.0.0.1", true}});
    seed({});
  }

  std::string path() const { return (dir_ / "settings.db").string(); }
  // Written to the file and saved, through a store of its own.
  void seed(const Entries& entries) {
    SqliteStore store(path());
    // Described behaviour: no live refresh unless the entries ask for it.
    store.write("live_refresh", "0");
    for (const auto& [key, value] : entries) store.write(key, value);
    store.save();
  }
  void start() {
    end();
    store_ = std::make_unique<SqliteStore>(path());
    app_ = std::make_unique<TestApp>(clock, network, *store_);
    app_->beforeFrame = [this] { clock.advance(TestApp::kFrame); };
    app_->afterFrame = [this] { network.settle(); };
    app_->load();
  }
  void end() {
    app_.reset();
    store_.reset();
  }

  TestApp& app() { return *app_; }
  SqliteStore& store() { return *store_; }
  control_v1& c() { return app_->controller(); }

  VirtualClock clock;
  MemoryNetwork network;

 private:
  TempDir dir_{"zr-app"};
  std::unique_ptr<SqliteStore> store_;
  std::unique_ptr<TestApp> app_;
};

}  // namespace zr::testing
