/*
 * Parses the command line, opens the script and the settings store, then builds network, clock,
 * log, app and driver on top of each other and lets the driver run the script. Seeds are in the
 * store before the app is built over it. The exit code is the driver's once the script has run, 2
 * for a script that cannot be opened and 1 for an exception; CLI11 supplies its own for bad
 * arguments.
 */
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "driver.hpp"
#include "headless_app.hpp"
#include "platform/asio_network.hpp"
#include "platform/sqlite_store.hpp"
#include "script_clock.hpp"
#include "zone_remote/version.hpp"

int main(int argc, char** argv) {
  CLI::App app{"Zone Remote without a screen: runs a script of user actions, prints JSON lines"};
  app.set_version_flag("--version", std::string("zone-remote-headless ") + zr::kVersion);
  std::string storePath = ":memory:";
  std::vector<std::string> seeds;
  std::string phoneAddress;
  double fps = 60;
  double timeScale = 1;
  std::string scriptPath;
  app.add_option("--store", storePath, "settings store file (default: in memory)");
  // One KEY=VALUE per --seed, so a script path after it stays the script.
  app.add_option("--seed", seeds, "KEY=VALUE written into the store before the main screen loads")
      ->allow_extra_args(false)
      ->check(CLI::Validator(
          [](const std::string& seed) {
            // An empty string means accepted. The key must have text but the value may be empty:
            // "a=" passes, "a" and "=b" are refused.
            const auto eq = seed.find('=');
            return eq == std::string::npos || eq == 0 ? "--seed wants KEY=VALUE: " + seed
                                                      : std::string();
          },
          "KEY=VALUE"));
  app.add_option("--phone-address", phoneAddress, "the phone's own address");
  // Bounded, so that a frame count and a scaled sleep stay finite.
  app.add_option("--fps", fps, "frames per second of app time")->check(CLI::Range(0.1, 1000.0));
  app.add_option("--time-scale", timeScale, "app time runs this many times faster")
      ->check(CLI::Range(0.01, 1000.0));
  app.add_option("SCRIPT", scriptPath, "script file (default: standard input)");
  CLI11_PARSE(app, argc, argv);

  // Everything is checked before the store is touched.
  std::ifstream scriptFile;
  if (!scriptPath.empty()) {
    scriptFile.open(scriptPath);
    if (!scriptFile) {
      std::cerr << "cannot read script " << scriptPath << '\n';
      return 2;
    }
  }

  try {
    zr::SqliteStore store(storePath);
    for (const std::string& seed : seeds) {
      // Splits at the first '=', so "a=b=c" stores "b=c" under "a". The validator has made sure
      // there is one.
      const auto eq = seed.find('=');
      store.write(seed.substr(0, eq), seed.substr(eq + 1));
      store.save();
    }
    zr::AsioNetwork network;
    if (!phoneAddress.empty()) network.setOwnAddresses({{phoneAddress, true}});

    zr::ScriptClock clock(timeScale);
    zr::DebugLog log;
    // The store's handler is set only further down, so a notice that already stands is passed on
    // by hand: to the log here, to the driver once it exists.
    if (store.notice()) log.write(*store.notice());
    zr::HeadlessApp headlessApp(store, network, clock, log);

    zr::ScriptDriver driver(headlessApp.host(), store, fps, std::cout);
    if (store.notice()) driver.notice(*store.notice());
    store.onNotice([&log, &driver](const std::string& text) {
      log.write(text);
      driver.notice(text);
    });
    headlessApp.host().setTeller([&driver](const std::string& text) { driver.notice(text); });
    return driver.run(scriptPath.empty() ? std::cin : scriptFile, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}
