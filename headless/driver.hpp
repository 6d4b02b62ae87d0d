#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/host.hpp"
#include "platform/store.hpp"

namespace zr {

// Runs a script of user actions against the host and prints what it asks for as JSON lines.
class ScriptDriver {
 public:
  ScriptDriver(Host& host, Store& store, double fps, std::ostream& out);
  // 0 at the end of the script (or after `app quit`, or once the app has ended itself), 2 for
  // an unknown command or bad argument.
  int run(std::istream& script, std::ostream& errors);
  void runFrames(double seconds);
  // Prints something the user must be told, as {"notice": text}.
  void notice(const std::string& text);

 private:
  // Runs one line that is neither blank nor a comment, cut into `words` (never empty).
  // Returns false for an unknown command or a bad argument.
  bool execute(const std::vector<std::string>& words, const std::string& line);

  Host& host_;
  Store& store_;
  double fps_;
  std::ostream& out_;
  bool quit_ = false;
};

}  // namespace zr
