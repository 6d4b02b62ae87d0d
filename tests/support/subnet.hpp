#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zr::testing {

// A /24 that one test has to itself, named by its first three parts, such as "127.0.66".
class Subnet {
 public:
  explicit Subnet(std::string prefix) : prefix_(std::move(prefix)) {}

  std::string host(int n) const { return prefix_ + "." + std::to_string(n); }
  std::vector<std::string> hosts(const std::vector<int>& numbers) const {
    std::vector<std::string> result;
    for (int n : numbers) result.push_back(host(n));
    return result;
  }

 private:
  std::string prefix_;
};

}  // namespace zr::testing
