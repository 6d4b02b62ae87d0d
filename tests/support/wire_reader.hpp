#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/memory_network.hpp"

namespace zr::testing {

// What one in-memory device receives, a piece at a time: each call returns only what came since
// the last one.
class WireReader {
 public:
  WireReader(const MemoryNetwork& network, std::string address)
      : network_(network), address_(std::move(address)) {}

  std::string fresh() {
    const std::string all = network_.wire(address_);
    std::string result = all.substr(seen_);
    seen_ = all.size();
    return result;
  }
  std::vector<std::string> lines() {
    std::vector<std::string> result;
    const std::string bytes = fresh();
    std::size_t start = 0;
    // The writer ends each "\n\r" text with one more LF: split on that three-byte end.
    for (std::size_t end; (end = bytes.find("\n\r\n", start)) != std::string::npos; start = end + 3)
      result.push_back(bytes.substr(start, end - start));
    return result;
  }

 private:
  const MemoryNetwork& network_;
  std::string address_;
  std::size_t seen_ = 0;
};

}  // namespace zr::testing
