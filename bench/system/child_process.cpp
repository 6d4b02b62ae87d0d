/*
 * Runs one child program for the benches: the constructor spawns it, the /proc readers sample it
 * while it lives, and the destructor ends it. All of them work on pid_. wait() reaps the child and
 * sets ended_, so the destructor then sends no signal to a pid the system may have given away.
 * write() needs an object made with pipeInput, since input_ is -1 otherwise.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zr::bench {

namespace {

// The pointers lead into the strings themselves, so the vector must outlive the spawn call
// unchanged. The closing null marks the end of the array for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment, bool pipeInput) {
  // Keyed by name so that a given entry replaces the inherited one: with A=1 in environ and A=2
  // given, the child gets A=2 alone.
  std::map<std::string, std::string> variables;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    variables[entry.substr(0, eq)] = entry;
  }
  for (const auto& entry : environment) variables[entry.substr(0, entry.find('='))] = entry;
  std::vector<std::string> env;
  for (auto& [name, entry] : variables) env.push_back(entry);
  std::vector<std::string> args = argv;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeEnds[2] = {-1, -1};
  if (pipeInput) {
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // The duplicate on descriptor 0 does not inherit O_CLOEXEC, so it survives the exec while the
    // original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto argp = pointers(args);
  auto envp = pointers(env);
  const int failed = posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (pipeInput) {
    // The parent gives up its copy of the read end, or writes after the child's exit would go on
    // filling a pipe nobody reads.
    close(pipeEnds[0]);
    input_ = pipeEnds[1];
  }
  if (failed) throw std::runtime_error("cannot start " + argv.front());
}

ChildProcess::~ChildProcess() {
  // Closing the pipe first gives a child that reads its input an end of file.
  if (input_ >= 0) close(input_);
  if (ended_) return;
  kill(pid_, SIGTERM);
  // Up to 200 polls 10 ms apart: the child has about two seconds to act on SIGTERM.
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void ChildProcess::wait() {
  waitpid(pid_, nullptr, 0);
  ended_ = true;
}

void ChildProcess::write(std::string_view text) {
  while (!text.empty()) {
    // A pipe may take only part of the text, so the loop goes on with the rest.
    const ssize_t n = ::write(input_, text.data(), text.size());
    if (n <= 0) throw std::runtime_error("cannot write to the child");
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

double ChildProcess::cpuSeconds() const {
  // Each thread's time on a CPU, in nanoseconds, is the first field of its schedstat.
  double nanoseconds = 0;
  const auto tasks = std::filesystem::path("/proc") / std::to_string(pid_) / "task";
  std::error_code error;
  // With the error code, a task directory that cannot be opened gives an empty loop and a result
  // of 0 rather than an exception.
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream stat(task.path() / "schedstat");
    double run = 0;
    if (stat >> run) nanoseconds += run;
  }
  return nanoseconds / 1e9;
}

double ChildProcess::residentMiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  // The kernel gives this figure in kB and stod stops at the unit: 61440 kB gives 60. Without such
  // a line the result is 0.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

}  // namespace zr::bench
