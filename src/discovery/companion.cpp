#include <exception>

#include "controller/control_v1.hpp"
#include "controller/scene_index.hpp"
#include "settings/keys.hpp"

namespace zr {

namespace {

constexpr const char* kStreamingApp = "com.tessaly.Ombrevo";
constexpr const char* kStreamingAppPage = "/store/apps/details?id=com.tessaly.Ombrevo";
constexpr const char* kSecondAppPage = "/store/apps/details?id=com.tessaly.Quillora&hl=zh_TW";

void openStorePage(const ControllerServices& services, const std::string& path) {
  services.apps.openAddress(
      services.store.read(settings::kAppStoreAddress, settings::kAppStoreAddressDefault) + path);
}

}  // namespace

void control_v1::APPCK() {
  AppsAndLinks& apps = services_.apps;
  // The launch holds the platform's references; they go with it however this ends.
  std::unique_ptr<AppLaunch> launch;
  try {
    launch = apps.launchFor(kStreamingApp);
    apps.start(launch.get());
  } catch (const std::exception&) {
    openStorePage(services_, kStreamingAppPage);
  }
  // Once more: the platform decides what a second start of a running app does. Without the
  // app this fails, and the failure ends the operation.
  apps.start(launch.get());
}

void control_v1::呼叫安卓app() { openStorePage(services_, kSecondAppPage); }

void control_v1::啟動提示視窗() {
  IP_000.setText("");
  自動搜尋確認頁.setShown(true);
  P3mobileIP.setShown(false);
}

void control_v1::關閉提示視窗() {
  自動搜尋確認頁.setShown(false);
  P3mobileIP.setShown(true);
}

void control_v1::mobile_phone_ck_BT() {
  P3mobileIP.setShown(true);
  mobileIP.setText(services_.store.read(settings::kMobilePhoneIP, settings::kDefaultAddress));
}

// No control calls it; it does nothing.
void control_v1::Automatic_connection_001() {}

void control_v1::切換場景1() { services_.host.loadScene(kMainSceneIndex); }

void control_v1::切換場景2() { services_.host.loadScene(kGesturesSceneIndex); }

// The pause screen brings a fresh main screen one second later, which connects again.
void control_v1::切換場景01() { services_.host.loadScene(kPauseSceneIndex); }

}  // namespace zr
