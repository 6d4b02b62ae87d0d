#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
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
  using Words = std::vector<std::string>;
  // A command of the script: its first word, how many words its line has (that one included)
  // and what carries it out, given the words and the whole line.
  struct Verb {
    std::string_view name;
    std::size_t fewest;
    std::size_t most;
    void (ScriptDriver::*handler)(const Words& words, const std::string& line);
  };
  static const Verb kVerbs[];

  // Runs one line that is neither blank nor a comment, cut into `words` (never empty). Throws
  // script::BadArgument for an unknown command or a bad argument.
  void execute(const Words& words, const std::string& line);

  void call(const Words& words, const std::string& line);
  void set(const Words& words, const std::string& line);
  void press(const Words& words, const std::string& line);
  void wait(const Words& words, const std::string& line);
  void pointer(const Words& words, const std::string& line);
  void tilt(const Words& words, const std::string& line);
  void app(const Words& words, const std::string& line);
  void dump(const Words& words, const std::string& line);
  void get(const Words& words, const std::string& line);
  void store(const Words& words, const std::string& line);
  void log(const Words& words, const std::string& line);
  void scene(const Words& words, const std::string& line);

  Host& host_;
  Store& store_;
  double fps_;
  std::ostream& out_;
  bool quit_ = false;
};

}  // namespace zr
