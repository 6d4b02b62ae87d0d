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

}  // namespace zr::ui
