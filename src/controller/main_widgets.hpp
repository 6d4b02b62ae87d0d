/*
 * Holds the main screen's pictures and widgets as macro rows and turns them into declarations.
 * Whoever expands a list passes a macro as X, which takes the columns it needs and drops the
 * others. Here picture rows become string constants and widget rows become reference members; the
 * source file expands the widget rows again to create and to bind them. Control runs from `addTo`,
 * which fills a registry, to the constructor, which binds to it, and from then on code works
 * through the references. The widgets must therefore outlive the struct.
 */
#pragma once

#include <string>
#include <vector>

#include "controller/widget_rows.hpp"
#include "platform/widgets.hpp"

// The main screen's widgets, one row each: kind, name, how it looks when the screen opens, and
// what it is. The scene creates them from these rows, the controller binds a reference to each,
// so both always agree; a front end finds them by the same names.

// Stored pictures that the code assigns to images, each a name the front end draws.
// clang-format off
#define ZR_MAIN_PICTURES(X) \
  X(MASTER_ON,     "unit button of the selected unit") \
  X(MASTER_OFF,    "unit button of another unit") \
  X(Sprite_true,   "zone button of the selected zone") \
  X(Sprite_false,  "zone button of another zone") \
  X(image_b7_on,   "button 7 (all zones) highlighted") \
  X(image_b7_off,  "button 7 (all zones) at rest") \
  X(image_b8_off,  "all-zones-on button at rest") \
  X(image_b9_off,  "all-zones-off button at rest") \
  X(image_b10_on,  "party button, party mode on") \
  X(image_b10_off, "party button, party mode off") \
  X(POWER_ON_1,    "power button, zone on") \
  X(POWER_OFF_1,   "power button, zone off") \
  X(Mute_ON_1,     "mute button, sound on") \
  X(Mute_OFF_1,    "mute button, muted") \
  X(CH_true,       "button of the active source") \
  X(CH_false,      "button of another source")
// clang-format on

namespace zr::main_pictures {
// Makes the identifier and its text from one word: the MASTER_ON row becomes a constant MASTER_ON
// with the value "MASTER_ON". Renaming a row thus also changes the text that a front end has to
// recognise, not just the C++ name. The gloss is dropped, so it serves readers of the list only.
// `inline` lets several source files include this header and still share one definition of each
// constant.
#define ZR_PICTURE_NAME(name, gloss) inline constexpr const char* name = #name;
// Widget rows name these constants as their starting pictures, as image_b1 does with Sprite_false,
// so they must be declared wherever the `start` column is expanded, which `addTo` does. A picture
// can also be given as a plain path without a row here: VO_CK_image_ALL starts with
// "img/bg_led_off". A misspelt constant stops the build, while a misspelt path would compile.
ZR_MAIN_PICTURES(ZR_PICTURE_NAME)
#undef ZR_PICTURE_NAME
}  // namespace zr::main_pictures

// X(kind, name, start, gloss); `start` is one of widget_start's (plain, text, tint, picture,
// shown, range, options).
// clang-format off
#define ZR_MAIN_WIDGETS(X) \
  X(Label, Text_b1,   plain, "name of zone 1 of the unit; white while selected, black otherwise") \
  X(Label, Text_b2,   plain, "name of zone 2") \
  X(Label, Text_b3,   plain, "name of zone 3") \
  X(Label, Text_b4,   plain, "name of zone 4") \
  X(Label, Text_b5,   plain, "name of zone 5") \
  X(Label, Text_b6,   plain, "name of zone 6") \
  X(Label, Text_b7,   tint(colours::kWhite), "caption of button 7, every zone of the unit") \
  X(Label, Text_b8,   tint(colours::kWhite), "caption of the all-zones-on button") \
  X(Label, Text_b9,   tint(colours::kWhite), "caption of the all-zones-off button") \
  X(Label, Text_b10,  tint(colours::kWhite), "caption of the party button") \
  X(Label, Text_b11,  plain, "header: the selected zone's name, in the highlight colour") \
  X(Label, Text_b1_2, plain, "zone-rename panel: the name typed for zone 1") \
  X(Label, Text_b2_2, plain, "zone-rename panel: the name typed for zone 2") \
  X(Label, Text_b3_2, plain, "zone-rename panel: the name typed for zone 3") \
  X(Label, Text_b4_2, plain, "zone-rename panel: the name typed for zone 4") \
  X(Label, Text_b5_2, plain, "zone-rename panel: the name typed for zone 5") \
  X(Label, Text_b6_2, plain, "zone-rename panel: the name typed for zone 6") \
  X(Label, Text_b1_3, plain, "zone-rename panel: the stored name of zone 1") \
  X(Label, Text_b2_3, plain, "zone-rename panel: the stored name of zone 2") \
  X(Label, Text_b3_3, plain, "zone-rename panel: the stored name of zone 3") \
  X(Label, Text_b4_3, plain, "zone-rename panel: the stored name of zone 4") \
  X(Label, Text_b5_3, plain, "zone-rename panel: the stored name of zone 5") \
  X(Label, Text_b6_3, plain, "zone-rename panel: the stored name of zone 6") \
  X(Label, 顯示6或4text, plain, "zone count of the unit: \"6 ZONES\" or \"4 ZONES\"") \
  X(Label, VO_CK_TEXT, plain, "volume number; \"0\" at 4 and below") \
  X(Label, source1,   plain, "name of source 1 in the source panel") \
  X(Label, source2,   plain, "name of source 2") \
  X(Label, source3,   plain, "name of source 3") \
  X(Label, source4,   plain, "name of source 4") \
  X(Label, source5,   plain, "name of source 5") \
  X(Label, source6,   plain, "name of source 6") \
  X(Label, source1_1, plain, "name of source 1 as typed in its name field") \
  X(Label, source2_1, plain, "name of source 2 as typed") \
  X(Label, source3_1, plain, "name of source 3 as typed") \
  X(Label, source4_1, plain, "name of source 4 as typed") \
  X(Label, source5_1, plain, "name of source 5 as typed") \
  X(Label, source6_1, plain, "name of source 6 as typed") \
  X(Label, CH_text,   plain, "number of the active source") \
  X(Label, CH_text1,  plain, "name of the active source") \
  X(Label, mobileIP1, plain, "the connected address, or a message such as \"Check IP location!\"") \
  X(Label, Manually_Text, plain, "the address typed for a manual connection") \
  X(Label, 多重手動連線顯示, plain, "outcome of connecting to a saved connection") \
  X(Label, mobileIP,  plain, "the phone's own address, in the phone-address panel") \
  X(Label, toggle_button_IP1_Text, plain, "result slot 1 of the automatic search") \
  X(Label, toggle_button_IP2_Text, plain, "result slot 2") \
  X(Label, toggle_button_IP3_Text, plain, "result slot 3") \
  X(Label, toggle_button_IP1_ck_Text, plain, "result slot 1, second display") \
  X(Label, toggle_button_IP2_ck_Text, plain, "result slot 2, second display") \
  X(Label, toggle_button_IP3_ck_Text, plain, "result slot 3, second display") \
  X(Label, 載入中的IP顯示, plain, "\"Loading IP: \" and the address the search probes") \
  X(Label, linkState, plain, "the connection state: none, connecting, up, silent, lost or reconnecting") \
  X(Label, linkStrip, plain, "the link strip's text: connected, connecting, no answer, lost, not connected") \
  X(Image, image_b1,  picture(main_pictures::Sprite_false), "zone button 1 of the unit") \
  X(Image, image_b2,  picture(main_pictures::Sprite_false), "zone button 2") \
  X(Image, image_b3,  picture(main_pictures::Sprite_false), "zone button 3") \
  X(Image, image_b4,  picture(main_pictures::Sprite_false), "zone button 4") \
  X(Image, image_b5,  picture(main_pictures::Sprite_false), "zone button 5") \
  X(Image, image_b6,  picture(main_pictures::Sprite_false), "zone button 6") \
  X(Image, image_b7,  picture(main_pictures::image_b7_off), "button 7: every zone of the unit") \
  X(Image, image_b8,  picture(main_pictures::image_b8_off), "all zones of the unit on") \
  X(Image, image_b9,  picture(main_pictures::image_b9_off), "all zones of the unit off") \
  X(Image, image_b10, picture(main_pictures::image_b10_off), "party mode of the unit") \
  X(Image, image_b11, picture(main_pictures::Sprite_false), "header of the selected zone") \
  X(Image, POWER_BUTTON_Image, picture(main_pictures::POWER_OFF_1), "power of the selected zone") \
  X(Image, Mute_BUTTON_Image, picture(main_pictures::Mute_ON_1), "mute of the selected zone") \
  X(Image, VO_CK_image_ALL, picture("img/bg_led_off"), "volume meter, a picture per level") \
  X(Image, image_CH1, picture(main_pictures::CH_false), "source button 1") \
  X(Image, image_CH2, picture(main_pictures::CH_false), "source button 2") \
  X(Image, image_CH3, picture(main_pictures::CH_false), "source button 3") \
  X(Image, image_CH4, picture(main_pictures::CH_false), "source button 4") \
  X(Image, image_CH5, picture(main_pictures::CH_false), "source button 5") \
  X(Image, image_CH6, picture(main_pictures::CH_false), "source button 6") \
  X(Button, masterbutton01, plain, "the MASTER unit") \
  X(Button, masterbutton02, plain, "the SLAVE 1 unit") \
  X(Button, masterbutton03, plain, "the SLAVE 2 unit") \
  X(Button, TT_MUTE_button, plain, "mute; takes no press while the zone is off") \
  X(Button, TT_Balance, plain, "opens the tone panel; takes no press while the zone is off") \
  X(Button, TT_Source, plain, "opens the source panel; takes no press while the zone is off") \
  X(Button, 自動連線連線按鈕, plain, "starts the automatic search; takes no press while it runs") \
  X(Button, linkTryNowButton, plain, "Try now: takes a press while a lost device is tried again") \
  X(InputField, mainInputField_1, plain, "name field of source 1") \
  X(InputField, mainInputField_2, plain, "name field of source 2") \
  X(InputField, mainInputField_3, plain, "name field of source 3") \
  X(InputField, mainInputField_4, plain, "name field of source 4") \
  X(InputField, mainInputField_5, plain, "name field of source 5") \
  X(InputField, mainInputField_6, plain, "name field of source 6") \
  X(InputField, IP_000, plain, "takes the first address the search finds") \
  X(InputField, 手動連線輸入視窗, plain, "address entry; takes no input while the search runs") \
  X(Panel, p1, shown(false), "tone panel: balance, treble, bass") \
  X(Panel, p2, shown(false), "source panel") \
  X(Panel, p3, shown(false), "zone-rename panel, opened by a long press") \
  X(Panel, 切換機器要關閉選項1, shown(true), "first part only the six-zone layout has") \
  X(Panel, 切換機器要關閉選項2, shown(true), "second part only the six-zone layout has") \
  X(Panel, P3mobileIP, shown(false), "phone-address panel") \
  X(Panel, IOS退出畫面, shown(true), "exit page; hidden once the screen starts") \
  X(Panel, 齒輪停止動畫, shown(true), "the search gear at rest") \
  X(Panel, 齒輪開始動畫, shown(false), "the search gear turning") \
  X(Panel, 自動搜尋確認頁, shown(false), "the automatic search's confirmation page") \
  X(Panel, linkUp, shown(false), "shown while a link is read: the controls can act") \
  X(Panel, linkChoices, shown(false), "shown while not connected: search, scan all, an address") \
  X(Slider, Slider1, range(0, 38, 4), "volume; the meter's last level is 38") \
  X(Slider, Slider_BALANCE, range(0, 20, 10), "balance") \
  X(Slider, Slider_TREBLE, range(0, 14, 7), "treble") \
  X(Slider, Slider_BASS, range(0, 14, 7), "bass") \
  X(Dropdown, zonepickS1, options(kZoneCounts), "zone count of MASTER: item 0 six, 1 four") \
  X(Dropdown, zonepickS2, options(kZoneCounts), "zone count of SLAVE 1") \
  X(Dropdown, zonepickS3, options(kZoneCounts), "zone count of SLAVE 2")
// clang-format on

namespace zr {

// The items of a zone-count drop-down.
inline const std::vector<std::string> kZoneCounts{"6 ZONES", "4 ZONES"};

// The controller's references to the main screen's widgets, under their row names.
struct MainScreenWidgets {
  // Binds every reference to the widget of its name in `widgets`.
  explicit MainScreenWidgets(WidgetRegistry& widgets);
  // Creates every widget of the rows in `widgets`, as its row says it starts; `TT_Slider` is
  // another name of `Slider1`.
  static void addTo(WidgetRegistry& widgets);

// Turns a row into a member: the Slider1 row becomes `Slider& Slider1;`. Being a reference, it
// must be bound in the constructor and can't be pointed at another widget later, which also rules
// out assigning one struct to another. A copied struct would refer to the same widgets, not to new
// ones. The `start` and `gloss` columns vanish here, so this expansion needs none of the helpers,
// such as `tint` or `range`, that the rows mention.
#define ZR_MAIN_WIDGET_REFERENCE(kind, name, start, gloss) kind& name;
  // Members are declared in row order, with `TT_Slider` after them, and the constructor's
  // initializers follow the same order because they come from the same rows. Each name has to be a
  // valid identifier and unique in this struct: 顯示6或4text works since its digits do not come
  // first, while a repeated name stops the build. The name is also the lookup key in the registry,
  // so renaming a row means changing every use of the member and whatever finds the widget by that
  // text.
  ZR_MAIN_WIDGETS(ZR_MAIN_WIDGET_REFERENCE)
#undef ZR_MAIN_WIDGET_REFERENCE
  // The volume slider under the name of the part that goes off with the zone.
  Slider& TT_Slider;

// Repeats every picture constant as a static member, so code in this struct or in a class derived
// from it can write POWER_ON_1 without naming the namespace. The `main_pictures::` on the right is
// needed: a bare name there would mean the member being declared, which would then be initialised
// from itself. Both names lead to the same text, and static members add nothing to the size of an
// object.
#define ZR_MAIN_PICTURE_NAME(name, gloss) static constexpr const char* name = main_pictures::name;
  // These names share the struct's scope with the widget references, so a picture row can't reuse
  // a widget's name: image_b7 is the widget, image_b7_on and image_b7_off are its pictures. Unlike
  // the references they need no entry in the constructor, so a new picture row is complete once it
  // stands in the list.
  ZR_MAIN_PICTURES(ZR_MAIN_PICTURE_NAME)
#undef ZR_MAIN_PICTURE_NAME
};

}  // namespace zr
