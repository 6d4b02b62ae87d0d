#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "connection/link_slot.hpp"
#include "connection/link_view.hpp"
#include "connection/status_cache.hpp"
#include "controller/auto_reconnect.hpp"
#include "controller/drag_zone.hpp"
#include "controller/link_watch.hpp"
#include "controller/main_widgets.hpp"
#include "controller/search_state.hpp"
#include "controller/status_claim.hpp"
#include "controller/zone_query.hpp"
#include "link/link.hpp"
#include "platform/apps_and_links.hpp"
#include "platform/host.hpp"
#include "platform/network.hpp"
#include "platform/shared.hpp"
#include "platform/store.hpp"

namespace zr {

// The class-wide fields as (type, name, starting value, what it is). This one list declares them
// in control_v1_statics, binds the controller's reference to each and names them for scripts.
// clang-format off
#define ZR_CLASS_WIDE_FIELDS(X) \
  X(Shared<std::string>, machine, "1", "the selected unit: \"1\" MASTER, \"2\" SLAVE 1, \"3\" SLAVE 2") \
  X(Shared<bool>, Tcp_ck, false, "a link counts as up; the frame loop does its linked work only then") \
  X(bool, parymode, false, "party mode: volume and source lines address zone \"0\" of the unit") \
  X(bool, parymode_CK, true, "the party button's next press turns party mode on (true) or off") \
  X(int, 判斷6或4開關, 0, "zone count of the shown layout, 6 or 4; swipes step within it") \
  X(int, min_bt, 0, "1 asks the frame loop to relabel the zone buttons for the unit") \
  X(int, min_bt1, 0, "1 asks the frame loop to open the zone-rename panel p3") \
  X(int, Select_button, 0, "zone selection asked for: 1 to 6, 11 from the header, 0 none") \
  X(int, Select_button1, 0, "unit-wide button asked for: 7 to 10, 0 none") \
  X(int, Select_button_RX, 0, "the zone that command lines address, 1 to 6 (11 after the header)") \
  X(int, mDirection_ms, 1, "the zone a swipe steps from") \
  X(bool, mDirection_ms_ck, true, "swipes may step the zone") \
  X(bool, P_ck, false, "a tone or source panel is open; swipes stay off meanwhile") \
  X(bool, P2_vo_ck, false, "an applied status also shows its source on the source widgets")
// clang-format on

// The controller's own fields, X(type, name, starting value, what it is).
// clang-format off
#define ZR_CONTROLLER_FIELDS(X) \
  X(Shared<std::string>, IP_CK, "", "the device's address, to connect to or connected to") \
  X(std::string, ip4, "", "the phone's own IPv4 address, found at scene start") \
  X(bool, 開啟延遲連線, false, "the next frame schedules a reconnect in 3 s") \
  X(bool, 確認是否要重新連線, false, "the frame loop reconnects (nothing sets it)") \
  X(bool, 時間到執行1S, false, "a frame-loop step after one second is due (nothing sets it)") \
  X(bool, 自動尋找成功開啟, false, "two seconds after a found device: the frame loop connects") \
  X(bool, partymode_ckck, false, "restore the unit's saved party mode on the next frame") \
  X(std::string, BT01_Data, "1", "the zone chosen last, as text; the party switch queries it") \
  X(bool, 音量鎖, true, "slider lock: a slider's move is sent only while it is true")

// The views onto the link, X(name, what it reads, what it is).
#define ZR_LINK_VIEWS(X) \
  X(tc, held, "the link's socket is there") \
  X(ns, held, "the link's stream is there") \
  X(sw, held, "the link's line writer is there") \
  X(sr, held, "the link's line reader is there") \
  X(tSD, held, "the link's reader thread is there") \
  X(isConnect, reading, "the reader still takes lines")
// clang-format on

// Class-wide state of the main screen's controller: owned by the app and handed to every new
// controller, so it outlives each load of the main screen.
struct control_v1_statics {
  std::mutex stateLock;  // the one lock of every field that crosses threads

#define ZR_DECLARE_CLASS_WIDE(type, name, initial, gloss) \
  type name = startingValue<type>(stateLock, initial);
  ZR_CLASS_WIDE_FIELDS(ZR_DECLARE_CLASS_WIDE)
#undef ZR_DECLARE_CLASS_WIDE
};

// What the controller reaches of the platform.
struct ControllerServices {
  Host& host;
  Store& store;
  Network& network;
  // Other apps and web addresses.
  AppsAndLinks& apps;
};

// The controller of the main screen. Its operations keep the names the screen calls them by;
// those that say little to an English reader:
//   延遲重新連線開關  asks the next frame to schedule a reconnect (延遲重新連線)
//   延遲重新連線      schedules 重新連線 in 3 s
//   重新連線          stops a search and starts the automatic search again
//   兩秒後開啟        after a found device: opens the overview and has the frame loop connect
//   恢復開鎖狀態      reopens the slider lock 音量鎖
//   呼叫安卓app       opens the companion app's store page
//   啟動提示視窗      opens the automatic search's confirmation page; 關閉提示視窗 closes it
//   切換場景1/2/01    loads the main screen / the shortcuts page / the pause page
//   切換1, 切換2, 切換3  stores the zone count picked for MASTER, SLAVE 1, SLAVE 2
//   自動連線          starts the automatic search
//   多IP連線初始      has every result slot published again
//   齒輪轉動          turns the search gear
//   尋找IP            the search's first step: clears the slots and finds the /24 to search
// Its fields and widgets are rows with a gloss each: here, in main_widgets.hpp and in the
// parts it owns (status cache, link slot, search state).
class control_v1 : public Component,
                   public MainScreenWidgets,
                   public std::enable_shared_from_this<control_v1> {
 public:
  static constexpr int kDevicePort = 8080;
  // No connect holds up its thread for longer, however the device answers.
  static constexpr double kConnectTimeout = 1.0;

  control_v1(control_v1_statics& statics, ControllerServices services, WidgetRegistry& widgets);
  ~control_v1() override;

  // Host hooks.
  void start() override;  // scene start
  void frame() override;  // frame loop
  void paused(bool pause) override;
  void focused(bool hasFocus) override;
  void quitting() override;
  void leave() override;

  // Frames: true while the frame loop holds a request it would carry out.
  bool needsFrames() const override;

  // Link.
  bool IsServerConnectable(const std::string& host, int port, double timeOut);
  // The reader thread's body: every line of `link` until it ends.
  void readData(Link& link);
  void 延遲重新連線開關();
  void 延遲重新連線();
  void 重新連線();
  void 兩秒後開啟();
  // Closes the link and ends its reader (before connecting elsewhere).
  void closeSequence();

  // Connection state, one word for the whole app, read live.
  LinkState currentLinkState() const;
  // The waiting automatic try starts at once.
  void linkTryNow();
  // A search, a quick scan, a manual or a saved connection takes over: no more automatic tries
  // until a link is up again.
  void stopReconnecting();

  // Status application.
  void analysis();
  void analysis1();
  void 恢復開鎖狀態();
  void touch_STAR();
  void power();

  // Volume and tone.
  void Write_V0_CK();
  void Write_V0_CK01();
  void Write_BALANCE_CK();
  void Write_TREBLE_CK();
  void Write_BASS_CK();
  void Treble_Bass_TRUE();
  void Treble_Bass_FALSE();

  // Power, mute and sources.
  void POWER_BUTTON();
  void POWER_BUTTON_CK();
  void Mute_control();
  void Mute_control_CK();
  void POWER_BUTTON_1();
  void POWER_BUTTON_CK_1();
  void Treble1_Bass_TRUE();
  void source1_1_CK();
  void source2_1_CK();
  void source3_1_CK();
  void source4_1_CK();
  void source5_1_CK();
  void source6_1_CK();
  void source1_CK();
  void source2_CK();
  void source3_CK();
  void source4_CK();
  void source5_CK();
  void source6_CK();

  // Zone selection.
  void b1_button();
  void b2_button();
  void b3_button();
  void b4_button();
  void b5_button();
  void b6_button();
  void b7_button();
  void b8_button();
  void b9_button();
  void b10_button();
  void b11_button();
  void min_bt_1();
  void min_bt_2();
  void min_bt_3();
  void min_bt_4();
  void min_bt_5();
  void min_bt_6();

  // Companion app, notices and scene switches.
  void APPCK();
  void 呼叫安卓app();
  void 啟動提示視窗();
  void 關閉提示視窗();
  void mobile_phone_ck_BT();
  void Automatic_connection_001();
  void 切換場景1();
  void 切換場景2();
  void 切換場景01();

  // Units, zone counts and party mode.
  void MASTER_machine();
  void SLAVE1_machine();
  void SLAVE2_machine();
  void partymode_ckck3f_play();
  void 切換1();
  void 切換2();
  void 切換3();

  // Automatic search, manual and saved connections.
  void 自動連線();
  // The search thread's body.
  void RunMe();
  void AutoIP();
  void AutoIP1();
  void 多IP連線初始();
  void 齒輪轉動();
  void Manually_IP01();
  void Manually_IP02();
  void Manually_IP03();
  void Manually();
  void Manually_01();
  // The alternative search is still at work; it probes across frames.
  bool alternativeSearchRunning() const { return autoIpLevels_ > 0; }

  // Writes a command text through the link's writer. Throws without a link, or once it is
  // closed or lost.
  void send(const std::string& text);
  // The command lines written since the last call, oldest first, without their line end: what
  // a part that lists the zones knows of them without asking again. The newest kSentKept.
  std::vector<std::string> takeSentCommands() { return std::exchange(sentCommands_, {}); }
  static constexpr std::size_t kSentKept = 32;
  // Status applications so far that showed the selected zone an answer to its own query.
  unsigned freshStatusShown() const { return freshStatusShown_; }
  void log(const std::string& line);

  // Class-wide fields.
  control_v1_statics& statics;
#define ZR_CLASS_WIDE_REFERENCE(type, name, initial, gloss) type& name;
  ZR_CLASS_WIDE_FIELDS(ZR_CLASS_WIDE_REFERENCE)
#undef ZR_CLASS_WIDE_REFERENCE

 private:
  // What the device said last, filled by the reader.
  StatusCache status_{statics.stateLock};
  // The link and the last probe.
  LinkSlot link_;
  // The automatic search and its thread.
  SearchState search_{statics.stateLock};

 public:
  // The owned parts' fields under their described names, and the controller's own.
#define ZR_LINK_REFERENCE(type, name, initial, gloss) type& name = link_.name;
  ZR_LINK_FIELDS(ZR_LINK_REFERENCE)
#undef ZR_LINK_REFERENCE
#define ZR_LINK_VIEW(name, property, gloss) const LinkView name{link_.current, LinkView::property};
  ZR_LINK_VIEWS(ZR_LINK_VIEW)
#undef ZR_LINK_VIEW
#define ZR_STATUS_REFERENCE(type, name, initial, gloss) type& name = status_.name;
  ZR_STATUS_FIELDS(ZR_STATUS_REFERENCE)
#undef ZR_STATUS_REFERENCE
#define ZR_SEARCH_REFERENCE(type, name, initial, gloss) type& name = search_.name;
  ZR_SEARCH_FIELDS(ZR_SEARCH_REFERENCE)
#undef ZR_SEARCH_REFERENCE
#define ZR_CONTROLLER_FIELD(type, name, initial, gloss) \
  type name = startingValue<type>(statics.stateLock, initial);
  ZR_CONTROLLER_FIELDS(ZR_CONTROLLER_FIELD)
#undef ZR_CONTROLLER_FIELD

  // Which query each status line answers.
  QueryOrder queryOrder;
  // Decisions after a zone query: the queries waited on.
  ZoneQuery powerQuery{queryOrder};
  ZoneQuery muteQuery{queryOrder};
  ZoneQuery unitRefreshQuery{queryOrder};
  ZoneQuery partyQuery{queryOrder};
  // The selected zone's query of a zone selection or a new link, which the status application
  // shows the answer to.
  ZoneQuery selectionQuery{queryOrder};
  // Status lines taken so far: a query of a part beside the controller waits on it too.
  const Shared<std::uint64_t>& statusLines = status_.statusLines;
  // The next status line, when a part beside the controller asks a zone for itself.
  StatusClaim statusClaim;

 private:
  // Schedules one of this controller's methods on the main thread.
  void after(double seconds, const char* method, void (control_v1::*call)());

  // Connect sequence of scene start and the frame-loop reconnect, failures ignored.
  void connectSequence();
  // The reader thread's body for a link of this controller; it keeps the controller alive until
  // it ends.
  Link::ReaderBody reader();
  void frameLoopReconnect(bool& endFrame);

  // Connection state and automatic reconnect.
  // Scene start: reads the setting, and keeps trying a remembered device it could not reach.
  void beginLinkWatch();
  // Every frame: takes a finished try, arms or schedules the next and shows the state.
  void watchLink();
  // With automatic reconnect on, a control that needs the device refuses while no link is read.
  void requireLink() const;
  // The operations that act on the device, which requireLink guards.
  static bool needsDevice(std::string_view operation);
  void scheduleRetry();
  void retryCountdown(unsigned wait);
  void startReconnectAttempt();
  void finishReconnectAttempt();
  // The described connect steps over a link a try opened, then the selected zone's query.
  void adoptLink(std::shared_ptr<Link> opened);
  // The status application after a new link, once the device has answered its query.
  void newLinkAnalysis();
  double newLinkAskedAt_ = 0;
  void endReconnectAttempt();
  void showLinkState();
  // A frame runs at `at` for the state to be shown as it then is.
  void frameAt(double at);

  void selectZone(int zone);
  void requestUnitWide(int request);
  void zoneSelectionStep();
  void unitWideButtonStep();
  void renameRow(int row);
  void relabel();
  // The lit header names the selected zone: called whenever a zone button's name may change.
  void showSelectedZoneName();
  void partySwitch();
  void partyRestore();

  // Units, zone counts and party mode.
  void switchUnit(int unit);
  void storeZoneCount(int unit, const Dropdown& picker, const char* logPrefix);
  // The zone-count drop-down item stored for `unit`; a value the drop-down does not offer
  // reads as six zones.
  int storedZoneCount(int unit);
  bool storedPartyMode(int unit);
  // Party mode, its next switch and the party button's picture, always together.
  void showPartyMode(bool on);
  void partyRestoreLines();
  // The restore's lines wait for the unit refresh's answer; a newer restore replaces them.
  bool partyLinesPending_ = false;

  // Automatic search, manual and saved connections.
  struct ManualAttempt;
  // What one probe of the alternative search found: whether the host answered, and its link.
  struct AutoIpOutcome {
    std::string address;
    bool answered = false;
    std::shared_ptr<Link> link;
  };
  // Probes `address` only if it is a dotted quad; no name is looked up, no short form widened.
  bool probeAddress(const std::string& address, double timeOut);
  void 尋找IP();
  void searchStep();
  void examine(const std::string& address);
  void confirmedDevice();
  // The search stop; the caller holds the search's results.
  void searchStop();
  void publishSlots();
  void connectManually(const ManualAttempt& attempt);
  void manualFailure(const ManualAttempt& attempt);
  void enterAutoIpLevel();
  void leaveAutoIpLevel();
  void autoIpLoopTest();
  void alternativeSearchStep();
  void handleAutoIpOutcome(AutoIpOutcome outcome);
  void endAlternativeSearch();

  void setPowerDependentControls(bool on);
  void sendUnitSourceAndVolume(const std::string& unit);
  void showVolume(int value);
  using ToneLine = std::string (*)(std::string_view, std::string_view, std::string_view);
  void sendTone(Slider& slider, ToneLine line, Shared<std::string>& field);
  // A line that did not leave changed nothing at the device: the slider goes back to the level
  // the app holds for it (at least `floor`), without a line. A level that is no number leaves
  // it where it is.
  void restoreSlider(Slider& slider, const std::string& level, int floor);
  // A level of `slider` for `zone` may go out: false for a drag whose zone changed under it,
  // with the slider back at `level` (at least `floor`); the first such level throws, to say so.
  bool dragOnItsZone(Slider& slider, const std::string& zone, const std::string& level, int floor);

  // Writes a zone query that `query` notes, so a later decision can wait for its answer.
  void sendQuery(ZoneQuery& query, const std::string& text);
  // True once the device has answered `query`; otherwise logs that `decision` was dropped and,
  // for a decision the user pressed for, tells them what was `notDone` and who did not answer.
  bool answered(const ZoneQuery& query, const char* decision, const char* notDone = nullptr);
  // The zone `query` asked is still the one selected; otherwise logs that `decision` was dropped
  // and tells what was `notDone`, if anything.
  bool stillSelected(const ZoneQuery& query, const char* decision, const char* notDone = nullptr);
  // A field of the status as the answer to `query` left it in the cache, whatever came after.
  std::string answeredField(const ZoneQuery& query, protocol::StatusField field,
                            const Shared<std::string>& cached) const;
  // A unit of the device at `address` as the user named it, and where: "MASTER at 127.0.0.1".
  std::string deviceName(const std::string& address, int unit) const;
  // The address of the device the link goes to, else the one IP_CK names.
  std::string linkedAddress() const;
  // The zone query of the selected zone.
  std::string selectedZoneQuery() const;
  // The zone that volume and source lines address: every zone of the unit in party mode.
  std::string volumeAndSourceZone() const;
  // The stored maximum of the selected zone, or with `allZones` the lowest of the selected
  // unit's zones; none without a limit.
  std::optional<int> addressedVolumeLimit(bool allZones);
  void selectSource(int source);
  void storeSourceName(int source);
  void highlightSource(int source);
  // The stored source names into the panel's labels and name fields; `fallback` names a
  // source that has none stored.
  void showSourceNames(std::string (*fallback)(int source));

  Label& zoneLabel(int zone);
  Image& zoneImage(int zone);

  ControllerServices services_;
  WidgetRegistry& widgets_;
  // How long the reader may gather lines that stream in (Link::gatherStreams); zero: never.
  const std::chrono::milliseconds lineGather_;
  // While gathering: how long the reader may hold its debug-log lines before writing them out.
  const std::chrono::milliseconds logHold_;
  // Whether a status line's unit and zone digits choose the query it answers.
  const bool statusLineZone_;
  // The zone and unit-wide requests as the last linked frame left them: one raised since then
  // is due a frame, whatever its value.
  int zoneRequestSeen_ = 0;
  int unitRequestSeen_ = 0;
  std::vector<std::string> sentCommands_;
  unsigned freshStatusShown_ = 0;

  // The alternative search. Levels of the alternative search's nested calls still running; 0 while
  // it does not run.
  int autoIpLevels_ = 0;
  std::future<AutoIpOutcome> autoIpProbe_;

  // Which zone a slider's drag began on.
  DragZone drag_;
  // Zone queries on the current link and whether they were answered.
  // Status lines that answered a query so far, claimed or not.
  Shared<std::uint64_t> answeredLines_{statics.stateLock};
  LinkWatch linkWatch_{statics.stateLock, link_.current, answeredLines_};
  AutoReconnect reconnect_;
};

}  // namespace zr
