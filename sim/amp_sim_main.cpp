/*
 * Runs a substitute amplifier chain until SIGINT or SIGTERM. The flags fill a ServerOptions, the
 * server is built from it on one io_context, and with --keypad a Keypad on the same context passes
 * standard input lines to that server. After setup the handlers run on the main thread inside
 * io.run(). A standard exception from setup or from a handler ends as one line on standard error
 * and exit status 1.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>
#include <chrono>
#include <cmath>
#include <csignal>
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "sim/amp_server.hpp"
#include "sim/keypad.hpp"
#include "zone_remote/version.hpp"

int main(int argc, char** argv) {
  using zr::sim::LineEnd;
  CLI::App app{"Substitute amplifier chain: applies command lines and answers zone queries."};
  app.set_version_flag("--version", std::string("amp-sim ") + zr::kVersion);
  zr::sim::ServerOptions options;
  bool log = false;
  app.add_option("--bind", options.addresses, "Listening addresses, each with its own chain")
      ->delimiter(',')
      ->capture_default_str();
  app.add_option("--port", options.port, "TCP port")
      ->check(CLI::Range(1, 65535))
      ->capture_default_str();
  const std::map<std::string, LineEnd> lineEnds{
      {"crlf", LineEnd::CrLf}, {"lf", LineEnd::Lf}, {"cr", LineEnd::Cr}, {"lfcr", LineEnd::LfCr}};
  std::string lineEnd = "crlf";
  app.add_option("--line-end", lineEnd, "End of every status line")
      ->check(CLI::IsMember(lineEnds))
      ->capture_default_str();
  app.add_flag("--silent", options.silent, "Accept connections but never answer");
  app.add_option(
         "--units", options.units,
         "Units in the chain: lines for a unit beyond them get no answer and change nothing")
      ->check(CLI::Range(1, 3))
      ->capture_default_str();
  double replyDelay = 0;
  app.add_option("--reply-delay", replyDelay, "Send each answer this many seconds after its query")
      ->check(CLI::Range(0.0, 60.0))
      ->capture_default_str();
  app.add_flag("--log", log, "Print every received line with its address");
  double idleSeconds = 0;
  app.add_option("--idle-timeout", idleSeconds,
                 "Close a client after this many seconds without a complete line (0: never)")
      ->check(CLI::Range(0.0, 86400.0))
      ->capture_default_str();
  bool keypad = false;
  app.add_flag("--keypad", keypad,
               "Apply command lines read from standard input, \"[ADDR ]<12VO20\", as a wall keypad "
               "would: clients see them in their next answer; a zone query, \"?12\", sends the "
               "zone's status line to every client unasked");
  // Returns from main on a bad value, and also after --help or --version, so the code below sees
  // only values that passed their checks.
  CLI11_PARSE(app, argc, argv);
  // Rounded to whole milliseconds: 0.25 becomes 250, while 0.0004 becomes 0, which means no
  // timeout at all.
  options.idleTimeout = std::chrono::milliseconds(std::llround(idleSeconds * 1000));
  options.replyDelay = std::chrono::milliseconds(std::llround(replyDelay * 1000));
  // at() finds its key: IsMember admits only keys of this map, and the default "crlf" is one.
  options.lineEnd = lineEnds.at(lineEnd);
  if (log) options.log = &std::cout;

  try {
    asio::io_context io;
    // Installed before listening, so a signal that follows a successful connect is caught.
    asio::signal_set signals(io, SIGINT, SIGTERM);
    zr::sim::AmpServer server(io, options);
    // Declared after the server it refers to, so it is destroyed first.
    std::optional<zr::sim::Keypad> keys;
    if (keypad) {
      try {
        // Asio registers the descriptor with its reactor here, which fails for a regular file
        // under epoll, for instance.
        keys.emplace(io, STDIN_FILENO, server,
                     options.addresses.empty() ? "" : options.addresses.front(), std::cout,
                     std::cerr);
      } catch (const std::system_error& e) {
        throw std::runtime_error(
            std::string("--keypad needs a pipe or a terminal on standard input: ") + e.what());
      }
      keys->start();
    }
    // Both must stop: a keypad read still pending would keep io.run() from returning.
    signals.async_wait([&server, &keys](std::error_code, int) {
      server.stop();
      if (keys) keys->stop();
    });
    io.run();
  } catch (const std::exception& e) {
    std::cerr << "amp-sim: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
