#include "link/link.hpp"

namespace zr {

std::shared_ptr<Link> Link::open(Network& network, const std::string& host, int port,
                                 double timeout, ReaderBody body) {
  std::shared_ptr<Link> link(new Link(network.connect(host, port, timeout)));
  Link* self = link.get();
  self->thread_ = std::thread([self, body = std::move(body)] {
    self->readerId_ = std::this_thread::get_id();
    body(*self);
    // The reader has seen the link end: it is shut down at once, so the next send fails instead
    // of going into a connection nobody answers on. Writes fail before `reading` turns false.
    self->writer_.close();
    self->reading_ = false;
    self->stream_->close();
  });
  return link;
}

Link::Link(std::shared_ptr<ByteStream> stream)
    : stream_(std::move(stream)), writer_(stream_), reader_(stream_) {}

Link::~Link() {
  shutDown();
  if (!thread_.joinable()) return;
  // The reader's body may hold the last owner of what holds this link.
  if (thread_.get_id() == std::this_thread::get_id())
    thread_.detach();
  else
    thread_.join();
}

void Link::send(std::string_view text) { writer_.send(text); }

std::optional<std::string> Link::readLine() {
  try {
    return reader_.readLine();
  } catch (const NetworkError&) {
    // A failed read is the end of this link; nothing more will come from it.
    return std::nullopt;
  }
}

void Link::shutDown() {
  writer_.close();
  stream_->close();
}

void Link::close() {
  shutDown();
  if (readerId_.load() == std::this_thread::get_id()) return;
  std::lock_guard lock(joinMutex_);
  if (thread_.joinable()) thread_.join();
}

}  // namespace zr
