#include "link/link.hpp"

namespace zr {

std::shared_ptr<Link> Link::open(Network& network, const std::string& host, int port,
                                 double timeout, ReaderBody body) {
  std::shared_ptr<Link> link(new Link(network.connect(host, port, timeout), host));
  Link* self = link.get();
  self->thread_ = std::thread([self, body = std::move(body)] {
    self->readerId_ = std::this_thread::get_id();
    body(*self);
    // A body may stop before the link ends; nobody takes its lines any more.
    self->end("the reader stopped");
  });
  return link;
}

namespace {
std::atomic<std::uint64_t> linksOpened{0};
}  // namespace

Link::Link(std::shared_ptr<ByteStream> stream, std::string host)
    : stream_(std::move(stream)),
      serial_(++linksOpened),
      host_(std::move(host)),
      reader_(stream_),
      writer_(stream_, kWriteDeadline, [this](const std::string& reason) { end(reason); }) {}

Link::~Link() {
  shutDown(kClosedHere);
  if (!thread_.joinable()) return;
  // The reader's body may hold the last owner of what holds this link.
  if (thread_.get_id() == std::this_thread::get_id())
    thread_.detach();
  else
    thread_.join();
}

void Link::send(std::string_view text) {
  writer_.send(text);
  // It may ask for an answer: the reader must not sit on it.
  reader_.interrupt();
}

std::optional<std::string> Link::readLine() {
  try {
    if (auto line = reader_.readLine()) return line;
    end(kClosedByDevice);
  } catch (const NetworkError& error) {
    // A failed read is the end of this link; nothing more will come from it.
    end(error.what());
  }
  return std::nullopt;
}

std::string Link::endReason() const {
  std::lock_guard lock(reasonMutex_);
  return endReason_;
}

void Link::shutDown(const std::string& reason) {
  noteEnd(reason);
  writer_.close();
  stream_->close();
  reader_.interrupt();
}

void Link::end(const std::string& reason) {
  noteEnd(reason);
  // Sends fail before `reading` turns false: on TCP the first write after the device's close
  // would otherwise still be taken. The stream closes last, so whoever sees it closed also sees
  // the link ended.
  writer_.close();
  reading_ = false;
  stream_->close();
  reader_.interrupt();
}

void Link::noteEnd(const std::string& reason) {
  std::lock_guard lock(reasonMutex_);
  if (endReason_.empty()) endReason_ = reason;
}

void Link::close() {
  shutDown(kClosedHere);
  if (readerId_.load() == std::this_thread::get_id()) return;
  std::lock_guard lock(joinMutex_);
  if (thread_.joinable()) thread_.join();
}

}  // namespace zr
