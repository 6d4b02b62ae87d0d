// Texts far longer than any real name, as a damaged or hostile store may hold: the screens lay
// out a bounded part, the store keeps every byte.
#include <gtest/gtest.h>

#include <string>

#include "app_window.hpp"
#include "shown_text.hpp"

namespace zr::ui {
namespace {

// The limit counts characters, not bytes, and the ellipsis comes on top of it: text exactly at the
// limit stays unchanged, one character more is cut and marked.
TEST(ShownText, CutsOnlyBeyondTheLimitAndAtACharactersBoundary) {
  const std::string ascii(kMaxShownCharacters, 'a');
  // The first 廳 is the last character that fits and the second is one too many, so a cut counted
  // in bytes would split the first.
  const std::string wide = std::string(kMaxShownCharacters - 1, 'a') + "廳廳";
  const QString ellipsis(QChar(0x2026));
  struct Case {
    const char* name;
    std::string text;
    QString shown;
  };
  const Case cases[] = {
      {"short", "客廳", QStringLiteral("客廳")},
      {"empty", "", QString()},
      {"at the limit", ascii, QString::fromStdString(ascii)},
      {"one over", ascii + "b", QString::fromStdString(ascii) + ellipsis},
      {"three-byte characters across the limit", wide,
       QString::fromStdString(std::string(kMaxShownCharacters - 1, 'a') + "廳") + ellipsis},
      {"ten megabytes", std::string(10'000'000, 'Z'),
       QString(static_cast<qsizetype>(kMaxShownCharacters), QChar('Z')) + ellipsis},
  };
  for (const Case& c : cases) EXPECT_EQ(shownText(c.text), c.shown) << c.name;
}

class LongTextTest : public AppWindowTest {};

TEST_F(LongTextTest, ATenMegabyteZoneNameIsShownCutAndKeptWhole) {
  const std::string name = "客廳" + std::string(10'000'000, 'Z');
  Seeds seeds;
  // Fills min_bt11 to min_bt16, so all six zones carry the long name at once.
  for (int zone = 1; zone <= 6; ++zone) seeds.emplace_back("min_bt1" + std::to_string(zone), name);
  open("127.0.40.90", seeds);
  const QString shown = text("Text_b1");
  // The extra one is the ellipsis; 客 and 廳 each take one UTF-16 unit, so size() equals the
  // character count here.
  EXPECT_EQ(shown.size(), static_cast<qsizetype>(kMaxShownCharacters) + 1);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("客廳ZZZ")));
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  EXPECT_EQ(app_->store().find("min_bt13"), name);
}

}  // namespace
}  // namespace zr::ui
