/*
 * Cuts text for display at the byte count shownBytes gives, marking only a real cut.
 */
#include "shown_text.hpp"

namespace zr::ui {

QString shownText(std::string_view utf8) {
  const std::size_t shown = shownBytes(utf8);
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(shown));
  return shown == utf8.size() ? text : text + QChar(0x2026);
}

}  // namespace zr::ui
