#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/connect_to.hpp"
#include "support/eventually.hpp"
#include "support/subnet.hpp"

namespace zr::testing {

// amp-sim, the program at `ampSim`, on hosts `first` to `last` of `subnet`: each accepts and
// never answers. Returned once the last of them takes a connect.
inline std::unique_ptr<ChildProcess> silentHosts(const std::string& ampSim, const Subnet& subnet,
                                                 int first, int last) {
  std::string addresses;
  for (int n = first; n <= last; ++n) addresses += (addresses.empty() ? "" : ",") + subnet.host(n);
  auto sim = std::make_unique<ChildProcess>(
      ampSim, std::vector<std::string>{"--bind", addresses, "--silent"});
  if (!eventually([&] { return accepts(subnet.host(last)); }))
    throw std::runtime_error("amp-sim does not listen on " + subnet.host(last));
  return sim;
}

}  // namespace zr::testing
