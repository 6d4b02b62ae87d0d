#pragma once

// The widgets of the main screen by kind. The scene creates them from these lists and the
// controller binds a reference to each, so both always agree on the names.

// clang-format off
#define ZR_MAIN_LABELS(X) \
  X(Text_b1) \
  X(Text_b2) \
  X(Text_b3) \
  X(Text_b4) \
  X(Text_b5) \
  X(Text_b6) \
  X(Text_b7) \
  X(Text_b8) \
  X(Text_b9) \
  X(Text_b10) \
  X(Text_b11) \
  X(Text_b1_2) \
  X(Text_b2_2) \
  X(Text_b3_2) \
  X(Text_b4_2) \
  X(Text_b5_2) \
  X(Text_b6_2) \
  X(Text_b1_3) \
  X(Text_b2_3) \
  X(Text_b3_3) \
  X(Text_b4_3) \
  X(Text_b5_3) \
  X(Text_b6_3) \
  X(顯示6或4text) \
  X(VO_CK_TEXT) \
  X(source1) \
  X(source2) \
  X(source3) \
  X(source4) \
  X(source5) \
  X(source6) \
  X(source1_1) \
  X(source2_1) \
  X(source3_1) \
  X(source4_1) \
  X(source5_1) \
  X(source6_1) \
  X(CH_text) \
  X(CH_text1) \
  X(mobileIP1) \
  X(Manually_Text) \
  X(多重手動連線顯示) \
  X(mobileIP) \
  X(toggle_button_IP1_Text) \
  X(toggle_button_IP2_Text) \
  X(toggle_button_IP3_Text) \
  X(toggle_button_IP1_ck_Text) \
  X(toggle_button_IP2_ck_Text) \
  X(toggle_button_IP3_ck_Text) \
  X(載入中的IP顯示)

#define ZR_MAIN_IMAGES(X) \
  X(image_b1) \
  X(image_b2) \
  X(image_b3) \
  X(image_b4) \
  X(image_b5) \
  X(image_b6) \
  X(image_b7) \
  X(image_b8) \
  X(image_b9) \
  X(image_b10) \
  X(image_b11) \
  X(POWER_BUTTON_Image) \
  X(Mute_BUTTON_Image) \
  X(VO_CK_image_ALL) \
  X(image_CH1) \
  X(image_CH2) \
  X(image_CH3) \
  X(image_CH4) \
  X(image_CH5) \
  X(image_CH6)

#define ZR_MAIN_BUTTONS(X) \
  X(masterbutton01) \
  X(masterbutton02) \
  X(masterbutton03) \
  X(TT_MUTE_button) \
  X(TT_Balance) \
  X(TT_Source) \
  X(自動連線連線按鈕)

#define ZR_MAIN_INPUTS(X) \
  X(mainInputField_1) \
  X(mainInputField_2) \
  X(mainInputField_3) \
  X(mainInputField_4) \
  X(mainInputField_5) \
  X(mainInputField_6) \
  X(IP_000) \
  X(手動連線輸入視窗)

// Name and whether it is shown when the screen opens.

#define ZR_MAIN_PANELS(X) \
  X(p1, false) \
  X(p2, false) \
  X(p3, false) \
  X(切換機器要關閉選項1, true) \
  X(切換機器要關閉選項2, true) \
  X(P3mobileIP, false) \
  X(IOS退出畫面, true) \
  X(齒輪停止動畫, true) \
  X(齒輪開始動畫, false) \
  X(自動搜尋確認頁, false)

// Name, range and starting value; whole-number steps.

#define ZR_MAIN_SLIDERS(X) \
  X(Slider1, 0, 38, 4) \
  X(Slider_BALANCE, 0, 20, 10) \
  X(Slider_TREBLE, 0, 14, 7) \
  X(Slider_BASS, 0, 14, 7)

#define ZR_MAIN_DROPDOWNS(X) \
  X(zonepickS1) \
  X(zonepickS2) \
  X(zonepickS3)

// Stored pictures that the code assigns to images and buttons.
#define ZR_MAIN_PICTURES(X) \
  X(MASTER_ON) \
  X(MASTER_OFF) \
  X(Sprite_true) \
  X(Sprite_false) \
  X(image_b7_on) \
  X(image_b7_off) \
  X(image_b8_off) \
  X(image_b9_off) \
  X(image_b10_on) \
  X(image_b10_off) \
  X(POWER_ON_1) \
  X(POWER_OFF_1) \
  X(Mute_ON_1) \
  X(Mute_OFF_1) \
  X(CH_true) \
  X(CH_false)
// clang-format on
