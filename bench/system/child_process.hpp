#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace zr::bench {

// A program started with extra environment variables, its output discarded. Ended (SIGTERM,
// then SIGKILL) with the object.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               bool pipeInput = false);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for it to end by itself.
  void wait();
  // Writes to its standard input (with pipeInput).
  void write(std::string_view text);
  // CPU time of its threads so far, in seconds.
  double cpuSeconds() const;
  // Resident memory now, in MiB.
  double residentMiB() const;

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int input_ = -1;
};

}  // namespace zr::bench
