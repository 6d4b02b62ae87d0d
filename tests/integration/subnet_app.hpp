#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/asio_network.hpp"
#include "platform/sqlite_store.hpp"
#include "sim/amp_server.hpp"
#include "support/recording_amplifiers.hpp"
#include "support/recording_network.hpp"
#include "support/subnet.hpp"
#include "support/temp_dir.hpp"
#include "support/test_app.hpp"

namespace zr::testing {

// The /24 that these tests have to themselves.
inline const Subnet kSubnet{"127.0.66"};
inline std::string host(int n) { return kSubnet.host(n); }
inline std::vector<std::string> hosts(const std::vector<int>& numbers) {
  return kSubnet.hosts(numbers);
}

// The app on real sockets in 127.0.66.0/24, the phone at host 1, with a settings store on disk
// that outlives a restart of the app. App time runs `scale` times faster than real time.
class SubnetAppTest : public ::testing::Test {
 protected:
  static constexpr const char* kPhone = "127.0.66.1";

  explicit SubnetAppTest(double scale = 4) : clock(scale) {
    asio.setOwnAddresses({{"127.0.0.1", true}, {kPhone, true}});
    reopenStore();
    // Nothing listens there: scene start links to nothing.
    store().write("IP_CK", host(2));
    store().write("live_refresh", "0");
    store().save();
  }
  ~SubnetAppTest() override {
    app_.reset();
    store_.reset();
  }

  // Amplifiers at these hosts; or hosts that accept and never answer.
  sim::AmpServer& devicesAt(const std::vector<int>& numbers, bool silent = false) {
    servers_.push_back(
        std::make_unique<sim::AmpServerThread>(recordingAmplifiers(hosts(numbers), silent)));
    return servers_.back()->server();
  }

  TestApp& app() {
    if (!app_) app_ = std::make_unique<TestApp>(clock, network, *store_);
    return *app_;
  }
  void load() { app().load(); }
  // The app ends, then starts again on the same store file.
  void restart() {
    app_.reset();
    reopenStore();
    load();
  }
  Store& store() { return *store_; }
  // What a second connection reads from the store's file now, as the next start would after the
  // app was killed: only what has been saved.
  std::string savedOnDisk(const std::string& key) {
    return SqliteStore((dir_ / "settings.db").string()).read(key, "");
  }
  control_v1& c() { return app().controller(); }
  std::optional<std::string> call(const std::string& operation) {
    return app().host.call(operation);
  }
  std::string text(const std::string& label) { return app().text(label); }
  // Frame by frame until `done` holds or `seconds` of app time have passed.
  bool until(const std::function<bool()>& done, double seconds = 60) {
    return app().until(done, seconds);
  }
  bool searching() { return c().進入自動連線.get() || c().tSD3.joinable(); }

  // Declared first, so the devices outlive the app's links to them.
  std::vector<std::unique_ptr<sim::AmpServerThread>> servers_;
  ScaledClock clock;
  AsioNetwork asio;
  RecordingNetwork network{asio};

 private:
  void reopenStore() {
    store_.reset();
    store_ = std::make_unique<SqliteStore>((dir_ / "settings.db").string());
  }

  TempDir dir_{"zr-subnet"};
  std::unique_ptr<SqliteStore> store_;
  std::unique_ptr<TestApp> app_;
};

}  // namespace zr::testing
