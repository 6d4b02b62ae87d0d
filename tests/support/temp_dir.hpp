#pragma once

#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace zr::testing {

// A fresh folder of this test's own, removed with everything in it at the end. It is made in
// the first of `bases` where that works, so a test can prefer a RAM file system.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix, std::initializer_list<std::filesystem::path> bases = {
                                                  std::filesystem::temp_directory_path()}) {
    for (const auto& base : bases) {
      std::string pattern = (base / (prefix + "-XXXXXX")).string();
      if (::mkdtemp(pattern.data()) == nullptr) continue;
      path_ = pattern;
      return;
    }
    throw std::runtime_error("cannot make a folder for " + prefix);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace zr::testing
