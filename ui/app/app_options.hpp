#pragma once

#include <QStringList>
#include <string>

#include "platform/debug_log.hpp"

namespace zr::ui {

struct AppOptions {
  std::string storePath;
  // The phone's own address; empty: the machine's own addresses.
  std::string phoneAddress;
  DebugLog::Sinks log;
};

// The command line of zone-remote. Store and log default to the app-data folder, which is
// created; --help and --version exit.
AppOptions parseOptions(const QStringList& arguments);

// True when the command line asks for --help or --version: parseOptions under a
// QCoreApplication answers them, so they work where no display is.
bool printsWithoutScreen(int argc, char** argv);

}  // namespace zr::ui
