/*
 * Runs the bridge as one worker loop fed by other threads. Apart from logging, those threads only
 * queue commands or set flags under mutex_ and wake the loop; run() does the chain traffic and the
 * publishing. Each pass republishes if asked, repairs the link, writes waiting commands and polls
 * at most one zone. Availability gates the writes: it turns true only when a poll is answered.
 */
#include "bridge/bridge.hpp"

#include "bridge/command.hpp"
#include "bridge/discovery.hpp"
#include "protocol/commands.hpp"

namespace zr::bridge {
namespace {

// Text from the broker or the wire as a log line may show it: printable ASCII, capped.
std::string shown(std::string_view text) {
  constexpr std::size_t kLongest = 120;
  std::string out;
  for (char c : text.substr(0, kLongest)) out += (c >= ' ' && c <= '~') ? c : '?';
  if (text.size() > kLongest) out += "...";
  return out;
}

// A command text as the log shows it, without its line end.
std::string_view bare(std::string_view line) {
  if (line.ends_with(protocol::kLineEnd)) line.remove_suffix(protocol::kLineEnd.size());
  return line;
}

}  // namespace

Bridge::Bridge(BridgeSettings settings, Network& network, MqttPort& mqtt, LogSink log)
    : settings_(std::move(settings)),
      session_(network, settings_.amplifier, settings_.port),
      mqtt_(mqtt),
      log_(std::move(log)) {}

std::vector<std::string> Bridge::subscriptions() const {
  return {settings_.topics.commandFilter(), settings_.topics.hubStatus()};
}

void Bridge::stop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  wake_.notify_all();
}

void Bridge::brokerConnected() {
  std::lock_guard lock(mutex_);
  republish_ = true;
  // The flag outlasts the notify: if the worker is busy now, its next waitUntil returns at once.
  woken_ = true;
  wake_.notify_all();
}

void Bridge::received(std::string_view topic, std::string_view payload, bool retained) {
  if (topic == settings_.topics.hubStatus()) {
    // A hub that comes online gets the same republish as a new broker connection; other payloads
    // on this topic are ignored.
    if (payload == "online") brokerConnected();
    return;
  }
  const auto target = settings_.topics.commandTarget(topic);
  if (!target) return;
  const std::string what = shown(topic) + " \"" + shown(payload) + "\"";
  if (retained) {
    log_("ignored " + what + ": a retained command is old news");
    return;
  }
  Command command = commandFor(settings_.layout, target->zone, target->property, payload);
  if (!command.line) {
    log_("ignored " + what + ": " + command.refusal);
    return;
  }
  std::lock_guard lock(mutex_);
  if (pending_.size() >= kMaxPending) {
    log_("ignored " + what + ": " + std::to_string(kMaxPending) + " commands are waiting already");
    return;
  }
  pending_.push_back({target->zone, std::move(*command.line), shown(topic)});
  woken_ = true;
  wake_.notify_all();
}

void Bridge::run() {
  PollSchedule schedule(settings_.layout.zones(), settings_.periods);
  while (true) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
    }
    publishAll();
    const auto now = Clock::now();
    if (!session_.up()) {
      setAvailable(false);
      dropPending("no link to the chain");
      // connect() runs only once nextTry_ has passed and moves it on when it fails, so an early
      // wake does not shorten the back-off. After a lost link nextTry_ already lies in the past,
      // and the first pass tries at once.
      if (now < nextTry_ || !connect(now)) {
        waitUntil(nextTry_);
        continue;
      }
      schedule.restart(Clock::now());
    }
    // A chain that does not answer shows as unavailable; nothing is written to it blind.
    if (available_.value_or(false))
      sendPending(schedule);
    else
      dropPending("the chain does not answer");
    // One zone per pass, so that commands, a stop and a republish get their turn between polls.
    const auto [zone, due] = schedule.next();
    if (due > Clock::now()) {
      waitUntil(due);
      continue;
    }
    poll(schedule, zone);
  }
  session_.close();
  setAvailable(false);
}

void Bridge::waitUntil(Clock::time_point until) {
  std::unique_lock lock(mutex_);
  wake_.wait_until(lock, until, [this] { return stopping_ || woken_; });
  woken_ = false;
}

bool Bridge::connect(Clock::time_point now) {
  try {
    session_.open(settings_.connectTimeout);
  } catch (const NetworkError& e) {
    const auto wait = backoff_.next();
    // Counted from before the attempt: after a 2 s timeout, a 5 s back-off leaves 3 s to wait.
    nextTry_ = now + wait;
    log_(std::string("cannot reach the chain: ") + e.what() + "; next try in " +
         std::to_string(wait.count()) + " s");
    return false;
  }
  backoff_.reset();
  // Silence is measured from the new link's start; an older time could make poll() close it at the
  // first unanswered query.
  lastAnswer_ = Clock::now();
  log_("linked to the chain at " + settings_.amplifier + ":" + std::to_string(settings_.port));
  return true;
}

void Bridge::publishAll() {
  {
    std::lock_guard lock(mutex_);
    // Cleared before publishing, so a connect that arrives meanwhile sets it again and the next
    // pass repeats everything.
    if (!std::exchange(republish_, false)) return;
  }
  // The connect is told before the client takes messages: one it refuses leaves the republish
  // for the next pass instead of losing it.
  bool taken = true;
  const auto put = [&](const std::string& topic, const std::string& payload) {
    taken = taken && mqtt_.publish(topic, payload, true);
  };
  for (const auto& config : discoveryConfigs(settings_.layout, settings_.topics, settings_.version))
    put(config.topic, config.payload);
  for (const auto& removal : removals(settings_.layout, settings_.topics))
    put(removal.topic, removal.payload);
  put(settings_.topics.availability(), available_.value_or(false) ? "online" : "offline");
  for (const auto& [zone, report] : published_.all())
    for (Property property : kProperties)
      if (const auto& payload = report[property])
        put(settings_.topics.state(zone, property), *payload);
  if (taken) return;
  std::lock_guard lock(mutex_);
  republish_ = true;
}

void Bridge::sendPending(PollSchedule& schedule) {
  while (true) {
    Pending next;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return;
      // A link whose device has closed it may still take a write; what it takes is lost.
      if (!session_.up()) return;
      // Taken off the queue before the write, so the lock is not held during it; a command whose
      // write fails is not tried again.
      next = std::move(pending_.front());
      pending_.pop_front();
    }
    try {
      session_.send(next.line);
    } catch (const NetworkError& e) {
      log_("not sent " + std::string(bare(next.line)) + " (" + next.topic + "): " + e.what());
      return;
    }
    log_("sent " + std::string(bare(next.line)) + " (" + next.topic + ")");
    // The write publishes nothing itself: the new state reaches the topics through a later poll of
    // the zone.
    schedule.soon(next.zone, Clock::now());
  }
}

void Bridge::poll(PollSchedule& schedule, ZoneId zone) {
  std::optional<std::string> answer;
  try {
    answer = session_.ask(zone, settings_.answerWait);
  } catch (const NetworkError& e) {
    log_(std::string("link to the chain lost: ") + e.what());
    return;
  }
  const auto now = Clock::now();
  if (!answer) {
    schedule.asked(zone, now, false);
    // One missed answer only moves the schedule on. With the default silentAfter, the link is
    // closed by the first unanswered query that ends 5000 ms or more after the last answer.
    if (session_.up() && now - lastAnswer_ >= settings_.silentAfter) {
      log_("the chain has answered nothing for " +
           std::to_string(
               std::chrono::duration_cast<std::chrono::seconds>(now - lastAnswer_).count()) +
           " s; closing the link");
      session_.close();
    }
    return;
  }
  lastAnswer_ = now;
  setAvailable(true);
  const bool known = published_.known(zone);
  const auto changes = published_.changes(zone, readStatus(*answer, settings_.layout));
  for (const auto& [property, payload] : changes)
    publish(settings_.topics.state(zone, property), payload);
  // A zone's first report is published but not counted as a change, as there is no earlier one to
  // compare it with.
  schedule.asked(zone, now, known && !changes.empty());
}

void Bridge::setAvailable(bool available) {
  // available_ starts empty and so differs from both values: the first call goes through. It is
  // set before publish(), which may drop the message; publishAll then sends the new value.
  if (available_ == available) return;
  available_ = available;
  publish(settings_.topics.availability(), available ? "online" : "offline");
  log_(available ? "the chain answers: online" : "the chain is out of reach: offline");
}

void Bridge::dropPending(const std::string& why) {
  std::deque<Pending> dropped;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that log_ runs without the lock and received() is not held up.
    dropped.swap(pending_);
  }
  for (const auto& command : dropped)
    log_("not sent " + std::string(bare(command.line)) + " (" + command.topic + "): " + why);
}

void Bridge::publish(const std::string& topic, const std::string& payload, bool retain) {
  // Held while the client takes it: a connect told meanwhile waits, so this message belongs
  // wholly to the connection before it (and is refused) or to one whose republish has run.
  std::lock_guard lock(mutex_);
  // The broker is new: everything goes out again, discovery first, in publishAll.
  if (republish_) return;
  // mutex_ is not recursive, so the client must not call brokerConnected() or received() on this
  // thread from within this call.
  mqtt_.publish(topic, payload, retain);
}

}  // namespace zr::bridge
