/*
 * Checks the script language from its text rules up to whole runs. The first tests call the parser
 * directly for word splitting, blank lines and number ranges. The fixture then feeds scripts to a
 * fresh driver over one app on virtual time and compares exit code, output, error text and often
 * the clock, so a refused line must show that it moved nothing. The last part builds its own host
 * on a clock tied to real time and compares a recorded list of frames and calls while the script's
 * thread is held up.
 */
#include "driver.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store.hpp"
#include "script_clock.hpp"
#include "script_syntax.hpp"
#include "support/memory_app.hpp"

namespace zr {
namespace {

using testing::MemoryAppTest;

// afterTwo is what follows the second word and its spaces, taken as it stands: the first case
// gives "25 " with the trailing space kept. It is empty when the line has two words or fewer.
struct WordsCase {
  const char* name;
  std::string line;
  std::vector<std::string> words;
  std::string afterTwo;
};

const std::vector<WordsCase> kWordsCases = {
    {"spaces_and_tabs", " set\tSlider1   25 ", {"set", "Slider1", "25"}, "25 "},
    {"vertical_tab_and_form_feed", "set\vText_b1\fa b", {"set", "Text_b1", "a", "b"}, "a b"},
    {"stray_cr", "\rcall\rb3_button\r", {"call", "b3_button"}, ""},
    {"value_keeps_its_inner_spaces",
     "set name01 客廳  東",
     {"set", "name01", "客廳", "東"},
     "客廳  東"},
    {"unicode_space_is_part_of_a_word", "call\xC2\xA0x", {"call\xC2\xA0x"}, ""},
    {"empty", "", {}, ""},
};

// words() and rest() have to agree on what a space is, or a value of several words would be cut at
// another place than the verb and name before it.
TEST(ScriptSyntax, WordsAndRestSplitAtTheSameSpaces) {
  for (const auto& c : kWordsCases) {
    EXPECT_EQ(script::words(c.line), c.words) << c.name;
    EXPECT_EQ(script::rest(c.line, 2), c.afterTwo) << c.name;
  }
}

TEST(ScriptSyntax, BlankMeansOnlyAsciiOrUnicodeSpace) {
  const std::vector<std::string> kBlank = {"",
                                           " \t",
                                           "\v",
                                           "\f",
                                           "\r",
                                           "\r\r",
                                           "\xC2\xA0",
                                           "\xC2\x85",
                                           "\xE3\x80\x80",
                                           " \xE2\x80\x83\t\xE2\x80\xAF",
                                           "\xE1\x9A\x80"};
  // The list includes \xC2 and \xE3\x80, the first bytes of sequences in the blank list, so a
  // sequence cut short counts as text.
  const std::vector<std::string> kNotBlank = {"x",        " scene",       "\xC2", "\xE3\x80",
                                              "\xC2\xA1", "\xE2\x80\x8B", "\xFF", "\xEF\xBB\xBF"};
  for (const auto& line : kBlank)
    EXPECT_TRUE(script::isBlank(line)) << ::testing::PrintToString(line);
  for (const auto& line : kNotBlank)
    EXPECT_FALSE(script::isBlank(line)) << ::testing::PrintToString(line);
  EXPECT_TRUE(script::isComment("\xE3\x80\x80# a note"));
  EXPECT_FALSE(script::isComment("scene # not a note"));
}

// A value has to parse before its range is checked, which decides the message: 1e300 fits a double
// and fails the range, while 1e400 overflows one and is not a number. nan and inf are refused at
// the first step too, and 86400 itself is accepted.
TEST(ScriptSyntax, NumbersAreCheckedForRange) {
  struct Case {
    std::string text;
    const char* error;  // null: accepted
  };
  const std::vector<Case> kSeconds = {
      {"0", nullptr},
      {"0.5", nullptr},
      {"86400", nullptr},
      {"86400.001", "not 0 to 86400 seconds: 86400.001"},
      {"1e16", "not 0 to 86400 seconds: 1e16"},
      {"1e300", "not 0 to 86400 seconds: 1e300"},
      {"1e400", "not a number: 1e400"},
      {"-1", "not 0 to 86400 seconds: -1"},
      {"nan", "not a number: nan"},
      {"inf", "not a number: inf"},
      {"5s", "not a number: 5s"},
  };
  for (const auto& c : kSeconds) {
    if (c.error == nullptr) {
      EXPECT_EQ(script::seconds(c.text), std::stod(c.text)) << c.text;
      continue;
    }
    try {
      script::seconds(c.text);
      ADD_FAILURE() << c.text << " accepted";
    } catch (const script::BadArgument& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
  // The lowest 32-bit int is accepted, and 2147483648, one above the highest, is refused rather
  // than wrapped.
  EXPECT_EQ(script::wholeNumber("1"), 1);
  EXPECT_EQ(script::wholeNumber("-2147483648"), -2147483648);
  for (const char* text : {"1.5", "2147483648", "1e300"})
    EXPECT_THROW(script::wholeNumber(text), script::BadArgument) << text;
}

// The driver over the app on virtual time.
class ScriptDriverTest : public MemoryAppTest {
 protected:
  void SetUp() override {
    withDevice();
    load();
  }
  int run(const std::string& script) {
    // Clearing both streams makes out() and errors() describe the latest run alone. The app, its
    // clock and the store carry over from run to run within a test.
    out_.str("");
    errors_.str("");
    ScriptDriver driver(app.host, store, 60, out_);
    return driver.run(in_ = std::istringstream(script), errors_);
  }
  std::string out() const { return out_.str(); }
  std::string errors() const { return errors_.str(); }

  std::istringstream in_;
  std::ostringstream out_;
  std::ostringstream errors_;
};

TEST_F(ScriptDriverTest, LinesOfOnlySpacesOrStrayCarriageReturnsAreSkipped) {
  const std::string script =
      "\v\n\f\n\r\r\n\r\n \t\v\f\r\n\xC2\xA0\n\xE3\x80\x80\xE2\x80\x83\n"
      "scene\r\n\r\rstore\tIP_CK\n";
  EXPECT_EQ(run(script), 0) << errors();
  EXPECT_EQ(out(), "{\"scene\":0}\n{\"store\":\"IP_CK\",\"value\":\"127.0.50.1\"}\n");
  EXPECT_EQ(errors(), "");
}

TEST_F(ScriptDriverTest, WaitOutsideZeroToOneDayIsRefusedBeforeAnyFrame) {
  struct Case {
    const char* argument;
    const char* error;
  };
  const std::vector<Case> kCases = {
      {"1e16", "line 2: not 0 to 86400 seconds: 1e16\n"},
      {"1e300", "line 2: not 0 to 86400 seconds: 1e300\n"},
      {"86400.5", "line 2: not 0 to 86400 seconds: 86400.5\n"},
      {"-0.5", "line 2: not 0 to 86400 seconds: -0.5\n"},
  };
  for (const auto& c : kCases) {
    const double before = clock.now();
    EXPECT_EQ(run(std::string("scene\nwait ") + c.argument + "\nscene\n"), 2) << c.argument;
    EXPECT_EQ(errors(), c.error);
    EXPECT_EQ(out(), "{\"scene\":0}\n") << c.argument;
    EXPECT_EQ(clock.now(), before) << c.argument;
  }
  EXPECT_EQ(run("wait 0\nwait 0.5\n"), 0);
  // The total is 0.5 only if loading and the refused waits above left the clock at 0.
  EXPECT_NEAR(clock.now(), 0.5, 1e-9);
}

TEST_F(ScriptDriverTest, AVerbWithTooFewOrTooManyWordsOrAnUnknownArgumentRunsNothing) {
  for (const std::string line :
       {"bogus", "call", "set", "press TT_Balance", "wait", "wait 1 2", "pointer down 1",
        "pointer down 1 2 a b", "pointer sideways 1 2", "tilt 0 0", "app", "app sideways", "get",
        "store", "log now", "scene 1"}) {
    const double before = clock.now();
    // The scene line would print {"scene":0} if the driver went on, so empty output shows that it
    // stops at the first bad line.
    EXPECT_EQ(run(line + "\nscene\n"), 2) << line;
    EXPECT_EQ(errors(), "line 1: unknown command or bad argument: " + line + "\n");
    EXPECT_EQ(out(), "") << line;
    EXPECT_EQ(clock.now(), before) << line;
  }
}

TEST_F(ScriptDriverTest, FocusEventsReachTheSceneAsTheAppsOwnDo) {
  const std::vector<std::pair<std::string, std::string>> kEvents = {
      {"unfocus", "01 hasFocus:False"}, {"focus", "01 hasFocus:True"}};
  for (const auto& [event, line] : kEvents) {
    app.log.take();
    EXPECT_EQ(run("app " + event + "\nlog\n"), 0) << errors();
    EXPECT_EQ(out(), "{\"log\":\"" + line + "\"}\n") << event;
  }
}

// A zone that is off has its sliders disabled: a script's edit is refused as the screen's is, and
// nothing reaches the device.
TEST_F(ScriptDriverTest, ASliderOfAZoneThatIsOffRefusesTheEditAndSendsNothing) {
  app.runFor(0.9);
  ASSERT_EQ(c().read_power.get(), "0");
  // Reading the wire here removes what was sent so far, so the later check sees only what the edit
  // caused.
  wire();
  // A refused edit is an answer, not a script error: the run still exits with 0 and says ok false
  // in its output.
  EXPECT_EQ(run("set Slider1 20\n"), 0) << errors();
  EXPECT_NE(out().find("\"ok\":false"), std::string::npos) << out();
  app.runFor(0.5);
  EXPECT_EQ(wire(), "");
  EXPECT_NE(app.widget<Slider>("Slider1").value(), 20);
}

TEST_F(ScriptDriverTest, ADropdownTakesOnlyAWholeItemNumber) {
  // Unlike an edit refused by a disabled control, a malformed number ends the run with 2, and the
  // dropdown keeps item 0.
  EXPECT_EQ(run("set zonepickS3 1e300\n"), 2);
  EXPECT_EQ(errors(), "line 1: not a whole number: 1e300\n");
  EXPECT_EQ(app.widget<Dropdown>("zonepickS3").item(), 0);
  EXPECT_EQ(run("set zonepickS3 1\n"), 0) << errors();
  EXPECT_EQ(app.widget<Dropdown>("zonepickS3").item(), 1);
}

// A scene start's delayed call, frames at the frame rate and, on request, a stall of the script's
// thread: what a loaded machine does to a script, on app time a hundred times real time.
class Timeline : public Component {
 public:
  Timeline(Host& host, std::vector<std::string>& events) : host_(host), events_(events) {
    expose("stall", [] { stall(); });
    // Due 0.125 after the call, so the thread is held up in the middle of the wait that follows
    // rather than ahead of it.
    expose("stallInTheNextWait", [this] { host_.after(0.125, "stall", [] { stall(); }); });
    expose("mark", [this] { record("mark"); });
  }
  void start() override {
    host_.after(0.5, "refresh", [this] { record("refresh"); });
  }
  void frame() override { record("frame"); }
  bool needsFrames() const override { return true; }

 private:
  // Two seconds of app time on the real clock.
  static void stall() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
  void record(const char* what) {
    char at[32];
    std::snprintf(at, sizeof at, " %.3f", host_.clock().now());
    events_.push_back(what + std::string(at));
  }
  Host& host_;
  std::vector<std::string>& events_;
};

// Runs a script on a fresh host and returns what its Timeline recorded. At 8 frames a second the
// frames lie 0.125 apart, a step a double holds exactly. events is declared before the host
// because the scene's component keeps a reference to it.
std::vector<std::string> timelineOf(const std::string& script) {
  ScriptClock clock(100);
  DebugLog log;
  MemoryStore store;
  std::vector<std::string> events;
  Host host(clock, log);
  host.registerScene(0, [&events](Host& h, int index) {
    auto scene = std::make_unique<Scene>(index);
    scene->add("timeline", std::make_shared<Timeline>(h, events));
    return scene;
  });
  host.setDefaultComponent("timeline");
  host.loadScene(0);
  std::ostringstream out, errors;
  std::istringstream in(script);
  EXPECT_EQ(ScriptDriver(host, store, 8, out).run(in, errors), 0) << errors.str();
  return events;
}

// The stall lasts 2 seconds of app time, far longer than the 0.375 wait. If it counted, the
// refresh due at 0.5 would land before the mark. Instead the first wait gives frames at 0, 0.125,
// 0.25 and 0.375, and the second opens with another frame at 0.375 before ending at 0.5.
TEST(StalledScript, AStallNeitherCarriesAWaitPastItsEndNorMovesItsFrames) {
  // Every frame of the waits at its own time, and the refresh due at 0.5 after the mark.
  const std::vector<std::string> kTimeline = {"frame 0.000", "frame 0.125",  "frame 0.250",
                                              "frame 0.375", "mark 0.375",   "frame 0.375",
                                              "frame 0.500", "refresh 0.500"};
  for (const char* stall : {"call stallInTheNextWait\n", "call stall\n"})
    EXPECT_EQ(timelineOf(std::string(stall) + "wait 0.375\ncall mark\nwait 0.125\n"), kTimeline)
        << stall;
}

}  // namespace
}  // namespace zr
