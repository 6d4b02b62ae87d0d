#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zr::testing {

// Every byte of the file at `path`; empty if there is none.
inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zr::testing
