// The settings store's round trip: any keys and values (any bytes), written with or without a
// save, read back the same after the store is closed and opened again; a key never written
// gives the default.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "platform/sqlite_store.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// On a RAM file system where there is one, so a save's sync costs little; removed at the end.
std::string storePath() {
  static const zr::testing::TempDir dir{"zr-store-fuzz", {"/dev/shm", fs::temp_directory_path()}};
  return (dir / "settings.db").string();
}

void removeStore(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix);
}

// Records of [flags][key length][key][value length][value]; bit 0 of flags: save after it.
struct Reader {
  std::string_view input;
  std::size_t at = 0;
  bool done() const { return at >= input.size(); }
  std::uint8_t byte() { return done() ? 0 : static_cast<std::uint8_t>(input[at++]); }
  std::string text() {
    const std::size_t length =
        std::min<std::size_t>(byte(), input.size() - std::min(at, input.size()));
    std::string t(input.substr(at, length));
    at += length;
    return t;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = storePath();
  removeStore(path);
  std::map<std::string, std::string> model;
  Reader reader{std::string_view(reinterpret_cast<const char*>(data), size)};
  {
    zr::SqliteStore store(path);
    FUZZ_CHECK(!store.notice());
    while (!reader.done()) {
      const std::uint8_t flags = reader.byte();
      std::string key = reader.text();
      std::string value = reader.text();
      store.write(key, value);
      if ((flags & 1) != 0) store.save();
      model[key] = value;
      FUZZ_CHECK(store.find(key) == value);
    }
  }
  zr::SqliteStore reopened(path);
  FUZZ_CHECK(!reopened.notice());
  for (const auto& [key, value] : model) FUZZ_CHECK(reopened.find(key) == value);
  std::string absent = "absent";
  while (model.count(absent) != 0) absent += '+';
  FUZZ_CHECK(reopened.find(absent) == std::nullopt);
  FUZZ_CHECK(reopened.read(absent, "ZONE1") == "ZONE1");
  return 0;
}
