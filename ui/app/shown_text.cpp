#include "shown_text.hpp"

namespace zr::ui {

QString shownText(std::string_view utf8) {
  // Bytes that do not continue a sequence start a character.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (characters++ == kMaxShownCharacters)
      return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(i)) + QChar(0x2026);
  }
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace zr::ui
