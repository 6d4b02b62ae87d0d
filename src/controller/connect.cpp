#include "controller/control_v1.hpp"
#include "settings/keys.hpp"

namespace zr {

void control_v1::connectSequence() {
  try {
    log("開始的IP_CK = " + IP_CK.get());
    Tcp_ck.set(true);
    link_.open(IP_CK.get(), kDevicePort, kConnectTimeout, reader());
    services_.store.write(settings::kMobilePhoneIP, ip4);
    services_.store.save();
    mobileIP1.setText(IP_CK.get());
    log("Connect !");
  } catch (const std::exception&) {
    // The app must not count as linked when the link was never made.
    Tcp_ck.set(false);
  }
}

void control_v1::closeSequence() {
  if (isConnect.get()) link_.replace(nullptr);
}

}  // namespace zr
