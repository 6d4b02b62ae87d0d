#pragma once

#include <memory>

#include "link/link.hpp"
#include "platform/shared.hpp"

namespace zr {

// One property of the controller's current link, read under the name the rest of the app gives
// it. Nothing writes through a view: the link changes only as a whole.
class LinkView {
 public:
  using Property = bool (*)(const Link* link);
  LinkView(const Shared<std::shared_ptr<Link>>& link, Property property)
      : link_(link), property_(property) {}
  bool get() const { return property_(link_.get().get()); }

  // The link is held: its socket, stream, writer, reader and reader thread are there.
  static bool held(const Link* link) { return link != nullptr; }
  // Its reader is still taking lines.
  static bool reading(const Link* link) { return link != nullptr && link->reading(); }

 private:
  const Shared<std::shared_ptr<Link>>& link_;
  Property property_;
};

}  // namespace zr
