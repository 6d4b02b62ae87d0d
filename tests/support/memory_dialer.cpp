/*
 * Plays the network's dialer in memory, on a virtual time of its own. Streams never call a handler
 * themselves: they queue it in the shared Loop, and run() calls it with the network's lock
 * released. run() prefers queued handlers, then reads that can be met, then a jump of its time to
 * the next deadline or held answer. It returns when no dial has a connect or read outstanding, and
 * otherwise sleeps until the network's state changes.
 */
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/memory_network.hpp"
#include "support/memory_network_state.hpp"

namespace zr {
namespace {

using memory_network::Connection;
using memory_network::Outcome;
using std::chrono::milliseconds;
using State = MemoryNetwork::State;

// A read takes at most this much, as a socket's buffer would.
constexpr std::size_t kReadSize = 512;

// One dialed connection. Guarded by the network's lock, like everything below.
struct Dial {
  // Null until the connect succeeds.
  std::shared_ptr<Connection> link;
  // This and `reading` are empty unless that operation is outstanding.
  std::function<void(Completion)> connecting;
  std::function<void(Completion, std::string_view)> reading;
  // Measured on Loop::now, as `heldUntil` is, not on a real clock.
  std::optional<milliseconds> deadline;
  // Answers the device holds back until their time.
  std::string held;
  std::optional<milliseconds> heldUntil;
  bool open = true;
  // How every operation ends once the dial is closed.
  Completion closedAs = Completion::Failed;

  bool pending() const { return connecting || reading; }
};

// The dialer's handlers that are due, its open dials and its own time.
struct Loop {
  std::deque<std::function<void()>> due;
  std::vector<std::shared_ptr<Dial>> dials;
  // Moves only in run(), which jumps it to the next event instead of sleeping.
  milliseconds now{0};

  void complete(std::function<void(Completion)> done, Completion how) {
    due.push_back([done = std::move(done), how] { done(how); });
  }
  void complete(std::function<void(Completion, std::string_view)> done, Completion how,
                std::string bytes = {}) {
    // The task owns the bytes its handler sees as a view, so a handler that wants them later must
    // copy them.
    due.push_back([done = std::move(done), how, bytes = std::move(bytes)] { done(how, bytes); });
  }

  // Closes `dial`; what it still has pending ends as `how`.
  void close(State& state, Dial& dial, Completion how) {
    // A second close changes nothing, so the counts fall once and the first `closedAs` stands.
    if (!dial.open) return;
    dial.open = false;
    dial.closedAs = how;
    dial.deadline.reset();
    --state.openDials;
    if (dial.link && !dial.link->closed) {
      dial.link->closed = true;
      --state.openLinks;
    }
    if (dial.connecting) complete(std::exchange(dial.connecting, nullptr), how);
    if (dial.reading) complete(std::exchange(dial.reading, nullptr), how);
    // This may drop a reference to the dial, so callers hold their own shared_ptr to it.
    std::erase_if(dials, [&](const auto& open) { return open.get() == &dial; });
    state.changed.notify_all();
  }

  // The dial whose deadline or held answer comes first, and when; a deadline wins a tie.
  std::optional<std::pair<std::shared_ptr<Dial>, milliseconds>> nextEvent() const {
    std::optional<std::pair<std::shared_ptr<Dial>, milliseconds>> next;
    // Only a strictly earlier time replaces the one found, and a dial's deadline is looked at
    // before its held answer. Between dials with equal times the one dialed first wins.
    for (const auto& dial : dials)
      for (const auto& at : {dial->deadline, dial->heldUntil})
        if (at && (!next || *at < next->second)) next.emplace(dial, *at);
    return next;
  }

  // A read that bytes, or the device's end, have come for.
  bool settleRead(Dial& dial) {
    if (!dial.reading || !dial.link) return false;
    std::string& inbound = dial.link->inbound;
    // Bytes come before the end: what a device sent before it dropped is still read. 1300 bytes
    // take three reads, of 512, 512 and 276.
    if (!inbound.empty()) {
      const std::size_t n = std::min(kReadSize, inbound.size());
      complete(std::exchange(dial.reading, nullptr), Completion::Done, inbound.substr(0, n));
      inbound.erase(0, n);
      return true;
    }
    if (!dial.link->dropped) return false;
    complete(std::exchange(dial.reading, nullptr), Completion::Ended);
    return true;
  }
};

class DialedStream final : public AsyncStream {
 public:
  DialedStream(std::shared_ptr<State> state, std::shared_ptr<Loop> loop)
      : state_(std::move(state)), loop_(std::move(loop)), dial_(std::make_shared<Dial>()) {}
  ~DialedStream() override { close(); }

  void begin(const std::string& host, int port, milliseconds deadline,
             std::function<void(Completion)> done) {
    std::lock_guard lock(state_->mutex);
    // Counted before the outcome is known, so that the close() of a refused dial has its count to
    // take back.
    ++state_->openDials;
    state_->dials.push_back(host + ":" + std::to_string(port));
    loop_->dials.push_back(dial_);
    switch (state_->outcome(host, port, true)) {
      case Outcome::Connected:
        dial_->link = state_->openLink(host);
        loop_->complete(std::move(done), Completion::Done);
        break;
      case Outcome::Refused:
        // `connecting` was never set, so the close() that follows does not report the failure
        // twice.
        loop_->complete(std::move(done), Completion::Failed);
        loop_->close(*state_, *dial_, Completion::Failed);
        break;
      case Outcome::Pending:
        dial_->connecting = std::move(done);
        // Only a connect left pending uses the deadline. It can end by that or by close(), never
        // by connecting later.
        dial_->deadline = loop_->now + deadline;
        break;
    }
    state_->changed.notify_all();
  }

  void expiresAfter(milliseconds deadline) override {
    std::lock_guard lock(state_->mutex);
    // Replaces the earlier deadline. A finished read or write does not clear it, so an idle dial
    // times out too.
    if (dial_->open) dial_->deadline = loop_->now + deadline;
  }

  void write(std::string bytes, std::function<void(Completion)> done) override {
    std::lock_guard lock(state_->mutex);
    if (!dial_->open) return loop_->complete(std::move(done), dial_->closedAs);
    if (!dial_->link || dial_->link->dropped)
      return loop_->complete(std::move(done), Completion::Failed);
    std::string& inbound = dial_->link->inbound;
    // Whatever deliver() adds beyond this mark is the new answer. With 10 bytes waiting and 24
    // added, the 24 move to `held` and `inbound` is cut back to 10.
    const std::size_t answered = inbound.size();
    state_->deliver(*dial_->link, bytes);
    const auto delay = state_->devices.at(dial_->link->address).answerDelay;
    if (delay.count() > 0 && inbound.size() > answered) {
      dial_->held += inbound.substr(answered);
      inbound.resize(answered);
      // A later answer moves the time for everything held: with a delay of 50, writes at 0 and 30
      // are both answered at 80.
      dial_->heldUntil = loop_->now + delay;
    }
    loop_->complete(std::move(done), Completion::Done);
  }

  void read(std::function<void(Completion, std::string_view)> done) override {
    std::lock_guard lock(state_->mutex);
    if (!dial_->open) return loop_->complete(std::move(done), dial_->closedAs);
    // One read at a time: a second would replace this handler, which would then never be called.
    dial_->reading = std::move(done);
    loop_->settleRead(*dial_);
    state_->changed.notify_all();
  }

  void close() override {
    std::lock_guard lock(state_->mutex);
    loop_->close(*state_, *dial_, Completion::Failed);
  }

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<Loop> loop_;
  std::shared_ptr<Dial> dial_;
};

class MemoryDialer final : public Dialer {
 public:
  explicit MemoryDialer(std::shared_ptr<State> state)
      : state_(std::move(state)), loop_(std::make_shared<Loop>()) {}

  // Handlers never run hold the streams that hold them: they are let go here, outside the lock.
  ~MemoryDialer() override {
    std::deque<std::function<void()>> due;
    std::vector<std::function<void(Completion)>> connecting;
    std::vector<std::function<void(Completion, std::string_view)>> reading;
    // Declared after the containers, so it is released before they are destroyed. Letting go of a
    // handler can end a stream, whose close() takes this same lock.
    std::lock_guard lock(state_->mutex);
    due.swap(loop_->due);
    for (const auto& dial : loop_->dials) {
      connecting.push_back(std::move(dial->connecting));
      reading.push_back(std::move(dial->reading));
    }
  }

  int reserve(int connections) override { return connections; }

  // `done` is queued even when the outcome is known at once, so it runs from run(), not inside
  // this call.
  std::shared_ptr<AsyncStream> connect(const std::string& host, int port, milliseconds deadline,
                                       std::function<void(Completion)> done) override {
    memory_network::requireAddress(host);
    auto stream = std::make_shared<DialedStream>(state_, loop_);
    stream->begin(host, port, deadline, std::move(done));
    return stream;
  }

  void run() override {
    std::unique_lock lock(state_->mutex);
    while (true) {
      if (!loop_->due.empty()) {
        auto task = std::move(loop_->due.front());
        loop_->due.pop_front();
        // Handlers start further reads and writes, which take this lock.
        lock.unlock();
        task();
        // Destroyed before the lock is taken again: a handler may hold the last stream.
        task = nullptr;
        lock.lock();
        continue;
      }
      // Stops at the first read it settles, so that handler runs before another dial is looked at.
      if (std::any_of(loop_->dials.begin(), loop_->dials.end(),
                      [&](const auto& dial) { return loop_->settleRead(*dial); }))
        continue;
      // Time moves only when nothing else is left to do, so a deadline with no bytes waiting
      // expires without any real delay.
      if (const auto next = loop_->nextEvent()) {
        const std::shared_ptr<Dial> dial = next->first;
        // A deadline already in the past must not turn time back.
        loop_->now = std::max(loop_->now, next->second);
        // If both fall at 50, the dial times out and its held answer is lost.
        if (dial->heldUntil == next->second && dial->deadline != next->second) {
          dial->link->inbound += std::exchange(dial->held, {});
          dial->heldUntil.reset();
        } else {
          loop_->close(*state_, *dial, Completion::TimedOut);
        }
        continue;
      }
      if (std::none_of(loop_->dials.begin(), loop_->dials.end(),
                       [](const auto& dial) { return dial->pending(); }))
        return;
      // Releases the lock while asleep; another thread has to bring bytes, drop a link, close a
      // stream or post.
      state_->changed.wait(lock);
    }
  }

  void post(std::function<void()> task) override {
    std::lock_guard lock(state_->mutex);
    // With run() already returned, the task stays queued until run() is called again.
    loop_->due.push_back(std::move(task));
    state_->changed.notify_all();
  }

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<Loop> loop_;
};

}  // namespace

std::unique_ptr<Dialer> MemoryNetwork::newDialer() {
  // Dialers share the network's state, but each has its own queue and time.
  return std::make_unique<MemoryDialer>(state_);
}

}  // namespace zr
