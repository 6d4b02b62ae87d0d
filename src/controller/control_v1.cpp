/*
 * Sets up the main screen's controller and holds the small helpers its other methods build on. The
 * constructor ties the controller to the class-wide state, reads its settings from the store once,
 * and registers the table's methods by name, so a widget event or a script reaches a method
 * through its registered wrapper. Text for the device goes through send, which notes a query
 * before writing it and remembers a command line after writing it. The reader body runs readData
 * on the link's own thread and so shares the controller with the main thread.
 */
#include "controller/control_v1.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <utility>

#include "protocol/commands.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {

using Method = void (control_v1::*)();

// The operations that widget events and the headless driver call by name.
const std::pair<const char*, Method> kOperations[] = {
    {"延遲重新連線開關", &control_v1::延遲重新連線開關},
    {"power", &control_v1::power},
    {"Write_V0_CK", &control_v1::Write_V0_CK},
    {"Write_BALANCE_CK", &control_v1::Write_BALANCE_CK},
    {"Write_TREBLE_CK", &control_v1::Write_TREBLE_CK},
    {"Write_BASS_CK", &control_v1::Write_BASS_CK},
    {"Treble_Bass_TRUE", &control_v1::Treble_Bass_TRUE},
    {"Treble_Bass_FALSE", &control_v1::Treble_Bass_FALSE},
    {"b1_button", &control_v1::b1_button},
    {"b2_button", &control_v1::b2_button},
    {"b3_button", &control_v1::b3_button},
    {"b4_button", &control_v1::b4_button},
    {"b5_button", &control_v1::b5_button},
    {"b6_button", &control_v1::b6_button},
    {"b7_button", &control_v1::b7_button},
    {"b8_button", &control_v1::b8_button},
    {"b9_button", &control_v1::b9_button},
    {"b10_button", &control_v1::b10_button},
    {"b11_button", &control_v1::b11_button},
    {"min_bt_1", &control_v1::min_bt_1},
    {"min_bt_2", &control_v1::min_bt_2},
    {"min_bt_3", &control_v1::min_bt_3},
    {"min_bt_4", &control_v1::min_bt_4},
    {"min_bt_5", &control_v1::min_bt_5},
    {"min_bt_6", &control_v1::min_bt_6},
    // Power, mute and sources.
    {"POWER_BUTTON", &control_v1::POWER_BUTTON},
    {"Mute_control", &control_v1::Mute_control},
    {"Treble1_Bass_TRUE", &control_v1::Treble1_Bass_TRUE},
    {"source1_1_CK", &control_v1::source1_1_CK},
    {"source2_1_CK", &control_v1::source2_1_CK},
    {"source3_1_CK", &control_v1::source3_1_CK},
    {"source4_1_CK", &control_v1::source4_1_CK},
    {"source5_1_CK", &control_v1::source5_1_CK},
    {"source6_1_CK", &control_v1::source6_1_CK},
    {"source1_CK", &control_v1::source1_CK},
    {"source2_CK", &control_v1::source2_CK},
    {"source3_CK", &control_v1::source3_CK},
    {"source4_CK", &control_v1::source4_CK},
    {"source5_CK", &control_v1::source5_CK},
    {"source6_CK", &control_v1::source6_CK},
    {"POWER_BUTTON_CK", &control_v1::POWER_BUTTON_CK},
    {"Mute_control_CK", &control_v1::Mute_control_CK},
    {"POWER_BUTTON_1", &control_v1::POWER_BUTTON_1},
    {"POWER_BUTTON_CK_1", &control_v1::POWER_BUTTON_CK_1},
    // Companion app, notices and scene switches.
    {"APPCK", &control_v1::APPCK},
    {"呼叫安卓app", &control_v1::呼叫安卓app},
    {"啟動提示視窗", &control_v1::啟動提示視窗},
    {"關閉提示視窗", &control_v1::關閉提示視窗},
    {"mobile_phone_ck_BT", &control_v1::mobile_phone_ck_BT},
    {"Automatic_connection_001", &control_v1::Automatic_connection_001},
    {"切換場景1", &control_v1::切換場景1},
    {"切換場景2", &control_v1::切換場景2},
    {"切換場景01", &control_v1::切換場景01},
    // Units, zone counts and party mode.
    {"MASTER_machine", &control_v1::MASTER_machine},
    {"SLAVE1_machine", &control_v1::SLAVE1_machine},
    {"SLAVE2_machine", &control_v1::SLAVE2_machine},
    {"切換1", &control_v1::切換1},
    {"切換2", &control_v1::切換2},
    {"切換3", &control_v1::切換3},
    {"partymode_ckck3f_play", &control_v1::partymode_ckck3f_play},
    // Automatic search, manual and saved connections.
    {"自動連線", &control_v1::自動連線},
    {"AutoIP", &control_v1::AutoIP},
    {"AutoIP1", &control_v1::AutoIP1},
    {"多IP連線初始", &control_v1::多IP連線初始},
    {"齒輪轉動", &control_v1::齒輪轉動},
    {"Manually_IP01", &control_v1::Manually_IP01},
    {"Manually_IP02", &control_v1::Manually_IP02},
    {"Manually_IP03", &control_v1::Manually_IP03},
    {"Manually", &control_v1::Manually},
    {"Manually_01", &control_v1::Manually_01},
    {"重新連線", &control_v1::重新連線},
    // Called by the code itself, reachable by name for scripts and tests.
    {"analysis", &control_v1::analysis},
    {"analysis1", &control_v1::analysis1},
    {"恢復開鎖狀態", &control_v1::恢復開鎖狀態},
    {"touch_STAR", &control_v1::touch_STAR},
    {"Write_V0_CK01", &control_v1::Write_V0_CK01},
    {"延遲重新連線", &control_v1::延遲重新連線},
};

// Milliseconds as stored, at most `most`; anything else is off.
std::chrono::milliseconds storedSpan(Store& store, const char* key, const char* initial, int most) {
  const std::string text = store.read(key, initial);
  int ms = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
  // The whole text must be one non-negative number: from_chars skips no leading space, and the end
  // check turns away trailing characters. So "250" gives 250 ms, while "250ms", "-5", an empty
  // text or a number too large for int all give zero.
  if (error != std::errc() || end != text.data() + text.size() || ms < 0) return {};
  // With `most` at 1000, a stored "1500" becomes 1000 ms.
  return std::chrono::milliseconds(std::min(ms, most));
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// `link_` is declared before `services_`, so its initialiser has to read the parameter `services`;
// the member does not exist yet at that point.
control_v1::control_v1(control_v1_statics& s, ControllerServices services, WidgetRegistry& widgets)
    : MainScreenWidgets(widgets),
      statics(s),
// clang-format off
#define ZR_BIND_CLASS_WIDE(type, name, initial, gloss) name(s.name),
      ZR_CLASS_WIDE_FIELDS(ZR_BIND_CLASS_WIDE)
#undef ZR_BIND_CLASS_WIDE
      // clang-format on
      link_(s.stateLock, services.network, services.host.clock()),
      services_(services),
      widgets_(widgets),
      lineGather_(
          storedSpan(services.store, settings::kLineGather, settings::kLineGatherDefault, 1000)),
      logHold_(storedSpan(services.store, settings::kLogHold, settings::kLogHoldDefault, 10000)),
      statusLineZone_(
          services.store.read(settings::kStatusLineZone, settings::kStatusLineZoneDefault) == "1"),
      drag_(services.store.read(settings::kDragEndsWithZone, settings::kDragEndsWithZoneDefault) ==
            "1") {
  // Whether an operation needs the device is settled once, here, by its name; whether a link is
  // there is checked at every call.
  for (const auto& [name, method] : kOperations)
    expose(name, [this, m = method, gated = needsDevice(name)] {
      // requireLink returns nothing, so it can refuse only by throwing, which keeps the method
      // below from running.
      if (gated) requireLink();
      (this->*m)();
    });
  // Registered outside the table and so without the link check, since a waiting try has to be
  // startable while no link is up.
  expose("linkTryNow", [this] { linkTryNow(); });
}

// By now shared_from_this throws, so nothing leave() runs may call reader(). An exception that
// escaped from here would end the program.
control_v1::~control_v1() { leave(); }

// `method` is only the name handed to the host; what runs is `call`, so the two have to be kept in
// step by hand.
void control_v1::after(double seconds, const char* method, void (control_v1::*call)()) {
  // The scene's delayed calls end with it, and the scene owns this controller.
  services_.host.after(seconds, method, [this, call] { (this->*call)(); });
}

void control_v1::log(const std::string& line) { services_.host.log().write(line); }

// Throws when the write fails, and such a text is then neither left in queryOrder nor added to
// sentCommands_.
void control_v1::send(const std::string& text) {
  // Zero means that no query was noted, so a failed write has nothing to take back.
  std::uint64_t query = 0;
  if (text.starts_with('?')) {
    const double now = services_.host.clock().now();
    // Noted before the write: the reader runs on another thread and could take the answer before
    // link_.send returns.
    linkWatch_.querySent(now, protocol::askedUnit(text));
    // The local shared pointer keeps the link alive while its serial is read, even if the slot is
    // given another link meanwhile.
    const std::shared_ptr<Link> link = link_.current.get();
    query = queryOrder.sent(link ? link->serial() : 0, now, protocol::askedZone(text));
  }
  try {
    link_.send(text);
  } catch (const std::exception&) {
    // A query that never left would otherwise stay in the order and could be matched with the
    // answer to a later one.
    if (query) queryOrder.unsent(query);
    throw;
  }
  // Reached only after a successful write, so the list holds no line that failed to go out.
  if (!text.starts_with('<')) return;
  // Once 32 lines are held, the next one pushes out the oldest. The list has no lock, so send and
  // takeSentCommands must not run at the same time on different threads.
  if (sentCommands_.size() == kSentKept) sentCommands_.erase(sentCommands_.begin());
  std::string_view sent = text;
  if (sent.ends_with(protocol::kLineEnd)) sent.remove_suffix(protocol::kLineEnd.size());
  // Copies the trimmed view into a string of its own, as `text` may be gone once the call returns.
  sentCommands_.emplace_back(sent);
}

// Works only while a shared pointer owns the controller, so not from the constructor. The returned
// body holds a share from the moment it is made, before any thread runs it.
Link::ReaderBody control_v1::reader() {
  return [self = shared_from_this()](Link& opened) { self->readData(opened); };
}

// Zone 3 gives the widget "Text_b3"; the name is built and looked up again at each call.
Label& control_v1::zoneLabel(int zone) {
  return widgets_.get<Label>("Text_b" + std::to_string(zone));
}

Image& control_v1::zoneImage(int zone) {
  return widgets_.get<Image>("image_b" + std::to_string(zone));
}

}  // namespace zr
