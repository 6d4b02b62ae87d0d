/*
 * Runs the bridge as a process: options become settings, the MQTT client and the bridge are tied
 * together, and the main thread stays in run() until SIGINT or SIGTERM. A separate thread waits
 * for the signal and asks for the stop; "offline" is then published before the client is shut
 * down. An exception caught on the way ends the process with status 1.
 */
#include <pthread.h>
#include <CLI/CLI.hpp>
#include <csignal>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>

#include "bridge/bridge.hpp"
#include "bridge/bridge_options.hpp"
#include "bridge/mosquitto_client.hpp"
#include "platform/asio_network.hpp"
#include "zone_remote/version.hpp"

int main(int argc, char** argv) {
  CLI::App app{
      "Publishes a chain of multi-zone amplifiers to an MQTT broker, with discovery for a home "
      "hub, and carries the hub's commands to the chain."};
  app.set_version_flag("--version", std::string("zone-remote-bridge ") + zr::kVersion);
  zr::bridge::Options options;
  zr::bridge::addOptions(app, options);
  // Returns from main by itself after --help, --version or a parse error.
  CLI11_PARSE(app, argc, argv);

  // Lines are logged from several threads; the lock keeps them from mixing.
  std::mutex logMutex;
  const zr::bridge::LogSink log = [&logMutex](const std::string& line) {
    std::lock_guard lock(logMutex);
    std::cerr << line << '\n';
  };

  // Every thread started from here on leaves SIGINT and SIGTERM to the one that waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Must come before the first thread starts, since a thread inherits the mask of its creator;
  // sigwait also needs the signals blocked.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    auto settings = zr::bridge::bridgeSettings(options, zr::kVersion);
    // Copied now because `settings` is moved into the bridge below, while the topic is needed
    // after run().
    const std::string availability = settings.topics.availability();
    auto broker = zr::bridge::brokerSettings(options, settings.topics, log);
    zr::AsioNetwork network;
    // The client and the bridge each need the other. The handlers hold this pointer by reference,
    // so it must be set before start() launches the thread that calls them.
    zr::bridge::Bridge* bridge = nullptr;
    zr::bridge::MosquittoClient mqtt(
        std::move(broker),
        {[&] { return bridge->subscriptions(); }, [&] { bridge->brokerConnected(); },
         [&](std::string_view topic, std::string_view payload, bool retained) {
           bridge->received(topic, payload, retained);
         },
         log});
    zr::bridge::Bridge service(std::move(settings), network, mqtt, log);
    bridge = &service;
    // Before the signal thread: a broker the guard refuses ends the bridge here, with no thread
    // left to join.
    mqtt.start();
    std::thread signals([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      log(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
      service.stop();
    });
    service.run();
    signals.join();
    // An orderly disconnect makes the broker drop the last will, so "offline" is sent explicitly,
    // with up to a second for its acknowledgement, before stop().
    mqtt.publishAndWait(availability, "offline", true, std::chrono::seconds(1));
    mqtt.stop();
  } catch (const std::exception& e) {
    std::cerr << "zone-remote-bridge: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
