#include "controller/control_v1.hpp"
#include "settings/keys.hpp"

namespace zr {

void control_v1::connectSequence() {
  try {
    log("開始的IP_CK = " + IP_CK.get());
    Tcp_ck.set(true);
    openLink(IP_CK.get());
    services_.store.write(settings::kMobilePhoneIP, ip4);
    services_.store.save();
    mobileIP1.setText(IP_CK.get());
    log("Connect !");
  } catch (const std::exception&) {
    // The app must not count as linked when the link was never made.
    Tcp_ck.set(false);
  }
}

void control_v1::openLink(const std::string& address) {
  // The reader keeps this controller alive until it ends.
  replaceLink(Link::open(services_.network, address, kDevicePort, kConnectTimeout,
                         [self = shared_from_this()](Link& opened) { self->readData(opened); }));
}

void control_v1::replaceLink(std::shared_ptr<Link> next) {
  if (auto previous = link.exchange(std::move(next))) previous->close();
}

void control_v1::closeSequence() {
  if (isConnect.get()) replaceLink(nullptr);
}

}  // namespace zr
