// A line that cannot leave changes nothing at the device, so no control may say it did: after
// the failure each control shows what the device still has.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "support/audio_app.hpp"

namespace zr {
namespace {

// Declared ahead because UnsentCase takes the fixture by reference while the fixture is itself
// parameterised on UnsentCase.
class UnsentLinesTest;

struct UnsentCase {
  const char* name;
  // The user's action, which fails; returns the failure.
  std::function<std::string(UnsentLinesTest&)> act;
  std::function<void(UnsentLinesTest&)> check;
};
void PrintTo(const UnsentCase& test, std::ostream* os) { *os << test.name; }

class UnsentLinesTest : public testing::AudioAppTest,
                        public ::testing::WithParamInterface<UnsentCase> {
 public:
  // Gives the text of the failure the move raised, or an empty string when it went through, which
  // then fails the test's search for "closed link".
  std::string move(const char* name, int value) {
    return app.host.guarded(name, [this, name, value] { slider(name).setValue(value); })
        .value_or("");
  }
  double value(const char* name) { return slider(name).value(); }
  std::string press(const char* operation) { return app.host.call(operation).value_or(""); }
  using AudioAppTest::c;
  using MemoryAppTest::app;
};

// Each check expects the level held before the act, so each move asks for a different one: Slider1
// is at 10 and is moved to 30, Slider_BASS is at 7 and is moved to 0.
const UnsentCase kCases[] = {
    {"Volume", [](UnsentLinesTest& t) { return t.move("Slider1", 30); },
     [](UnsentLinesTest& t) { EXPECT_EQ(t.value("Slider1"), 10); }},
    {"Balance", [](UnsentLinesTest& t) { return t.move("Slider_BALANCE", 3); },
     [](UnsentLinesTest& t) {
       EXPECT_EQ(t.value("Slider_BALANCE"), 10);
       EXPECT_EQ(t.c().read_BL.get(), "10");
     }},
    {"Treble", [](UnsentLinesTest& t) { return t.move("Slider_TREBLE", 12); },
     [](UnsentLinesTest& t) { EXPECT_EQ(t.value("Slider_TREBLE"), 7); }},
    {"Bass", [](UnsentLinesTest& t) { return t.move("Slider_BASS", 0); },
     [](UnsentLinesTest& t) { EXPECT_EQ(t.value("Slider_BASS"), 7); }},
    {"AllZonesOn",
     [](UnsentLinesTest& t) {
       // The press itself returns no failure. It shows up in the log instead, so one frame runs
       // and the log is searched for it.
       EXPECT_EQ(t.press("b8_button"), "");
       t.app.frames(1);
       for (const std::string& line : t.app.logLines())
         if (line.find("closed link") != std::string::npos) return line;
       // With no such entry, the empty string makes the test's search fail.
       return std::string();
     },
     [](UnsentLinesTest& t) { EXPECT_EQ(t.app.picture("POWER_BUTTON_Image"), "POWER_OFF_1"); }},
};

TEST_P(UnsentLinesTest, EveryControlStillShowsWhatTheDeviceHas) {
  // The link goes down and two frames pass before the act, so that its write meets a closed link.
  network.dropLinks(kDevice);
  app.frames(2);
  EXPECT_NE(GetParam().act(*this).find("closed link"), std::string::npos);
  GetParam().check(*this);
  EXPECT_EQ(lines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Audio, UnsentLinesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr
