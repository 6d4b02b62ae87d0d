#include "platform/display_text.hpp"

namespace zr {

std::size_t shownBytes(std::string_view utf8) {
  // Bytes that do not continue a sequence start a character.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (characters++ == kMaxShownCharacters) return i;
  }
  return utf8.size();
}

std::string displayCopy(std::string_view utf8) {
  const std::size_t shown = shownBytes(utf8);
  if (shown == utf8.size()) return std::string(utf8);
  return std::string(utf8.substr(0, shown)) + "\u2026";
}

}  // namespace zr
