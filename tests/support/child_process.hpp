#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace zr::testing {

// A program run as a child process, its standard input, output and error on pipes.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (::pipe2(in_, O_CLOEXEC) != 0 || ::pipe2(out_, O_CLOEXEC) != 0 ||
        ::pipe2(err_, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
    // The child reports a failed exec on `started`, which the exec itself closes.
    int started[2];
    if (::pipe2(started, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      // Dies with the thread that started it, even in a test that crashed, so nothing it
      // started keeps listening.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(127);
      ::dup2(in_[0], STDIN_FILENO);
      ::dup2(out_[1], STDOUT_FILENO);
      ::dup2(err_[1], STDERR_FILENO);
      ::execve(program.c_str(), argv.data(), environ);
      const int error = errno;
      [[maybe_unused]] const ssize_t told = ::write(started[1], &error, sizeof error);
      ::_exit(127);
    }
    closeFd(started[1]);
    int error = 0;
    const bool failed = pid_ < 0 || ::read(started[0], &error, sizeof error) > 0;
    closeFd(started[0]);
    closeFd(in_[0]);
    closeFd(out_[1]);
    closeFd(err_[1]);
    if (failed) {
      if (pid_ > 0) wait();
      throw std::runtime_error("cannot start " + program);
    }
  }
  ~ChildProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_[1], out_[0], err_[0]}) closeFd(fd);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // False once the child no longer reads (SIGPIPE must be ignored).
  bool write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(in_[1], bytes.data(), bytes.size());
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  void closeInput() { closeFd(in_[1]); }

  // The next line of standard output, waiting at most `bound`; nullopt at its end or when the
  // wait runs out (then timedOut() tells which).
  std::optional<std::string> readLine(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    timedOut_ = false;
    for (;;) {
      if (const auto end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd ready{out_[0], POLLIN, 0};
      if (left.count() < 0 || ::poll(&ready, 1, static_cast<int>(left.count())) == 0) {
        timedOut_ = true;
        return std::nullopt;
      }
      char chunk[4096];
      const ssize_t n = ::read(out_[0], chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  bool timedOut() const { return timedOut_; }

  // What is left on standard output, and everything on standard error; call once the child has
  // ended.
  std::string output() { return std::exchange(buffer_, {}) + readToEnd(out_[0]); }
  std::string errors() { return readToEnd(err_[0]); }

  void kill(int signal) { ::kill(pid_, signal); }
  // The wait status, as waitpid gives it.
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    return status;
  }

 private:
  static std::string readToEnd(int fd) {
    std::string all;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
      all.append(chunk, static_cast<std::size_t>(n));
    return all;
  }
  static void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  pid_t pid_ = 0;
  int in_[2] = {-1, -1};
  int out_[2] = {-1, -1};
  int err_[2] = {-1, -1};
  std::string buffer_;
  bool timedOut_ = false;
};

}  // namespace zr::testing
