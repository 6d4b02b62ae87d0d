#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/subnet_app.hpp"
#include "support/eventually.hpp"
#include "support/tcp_sockets.hpp"

namespace zr {
namespace {

using testing::host;

// App time twice as fast as real time: the 200 ms wait for the device's answer stays 100 ms.
class SavedConnectionsTest : public testing::SubnetAppTest {
 protected:
  SavedConnectionsTest() : SubnetAppTest(2) {}
  std::optional<std::string> saved(const std::string& operation) {
    return app().host.call("連線存取." + operation);
  }
  void type(const std::string& field, const std::string& text) {
    app().widget<InputField>(field).type(text);
  }
  std::string entry(int n) { return "0" + std::to_string(n); }
  // Ends the link the way a user can: a connection to a text that is no address.
  void unlink() {
    app().widget<Label>("Manually_Text").setText("none");
    call("Manually");
    ASSERT_FALSE(c().isConnect.get());
  }
};

TEST_F(SavedConnectionsTest, ThreeStoredShownAfterARestartAndEachConnectedTo) {
  sim::AmpServer& devices = devicesAt({31, 32, 33});
  load();
  const std::string names[] = {"Living room", "客廳", "Patio"};
  for (int n = 1; n <= 3; ++n) {
    type("name_" + entry(n), names[n - 1]);
    type("IPname_" + entry(n), host(30 + n));
    ASSERT_EQ(saved("modifyDATA_name" + entry(n)), std::nullopt);
    ASSERT_EQ(saved("modifyDATA_IPname" + entry(n)), std::nullopt);
  }
  // What is shown follows what was kept at once.
  EXPECT_EQ(text("name02"), names[1]);
  EXPECT_EQ(text("IPname02"), host(32));

  restart();
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(text("name" + entry(n)), names[n - 1]);
    EXPECT_EQ(text("IPname" + entry(n)), host(30 + n));
  }

  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const std::string address = host(30 + n);
    ASSERT_EQ(saved("Manual_connection_" + entry(n)), std::nullopt);
    EXPECT_EQ(text("mobileIP1"), "Success ");
    EXPECT_EQ(text("多重手動連線顯示"), "Success ");
    EXPECT_TRUE(c().Tcp_ck.get());
    EXPECT_EQ(c().IP_CK.get(), address);
    EXPECT_EQ(store().read("IP_CK", ""), address);
    EXPECT_EQ(store().read("ATIP", ""), address);
    EXPECT_EQ(devices.received(address), (std::vector<std::string>{"?11", "?11"}));
    unlink();
  }
  // The saved connection's queries are not logged.
  EXPECT_FALSE(app().logged("?11\n\r"));
  EXPECT_TRUE(app().logged("Close"));
}

TEST_F(SavedConnectionsTest, WhileLinkedAnAnsweringSavedAddressOnlyShowsTheRemembered) {
  sim::AmpServer& devices = devicesAt({31, 33});
  store().write("IP_CK", host(31));
  store().write("ATIP", host(31));
  store().write("IPname03", host(33));
  store().save();
  load();
  ASSERT_TRUE(c().isConnect.get());
  ASSERT_EQ(saved("Manual_connection_03"), std::nullopt);
  EXPECT_EQ(text("mobileIP1"), host(31));
  EXPECT_EQ(text("多重手動連線顯示"), "");
  EXPECT_TRUE(c().isConnect.get());
  EXPECT_EQ(network.connects(), (std::vector<std::string>{host(31)}));
  EXPECT_TRUE(devices.received(host(33)).empty());
}

// A saved address that does not answer ends the link that was up: its reader and its socket
// are one, so the device sees its connection closed rather than left open and unread.
TEST_F(SavedConnectionsTest, WhileLinkedASavedAddressThatFailsClosesTheLink) {
  devicesAt({34});
  store().write("IP_CK", host(34));
  store().write("IPname02", host(35));
  store().save();
  load();
  ASSERT_TRUE(c().isConnect.get());
  const std::string device = host(34) + ":8080";
  ASSERT_EQ(testing::socketsIn(testing::TcpSocket::kEstablished, device), 1);
  ASSERT_EQ(saved("Manual_connection_02"), std::nullopt);
  EXPECT_EQ(text("mobileIP1"), "Check IP location!");
  EXPECT_EQ(text("多重手動連線顯示"), "Check IP location!");
  EXPECT_FALSE(c().Tcp_ck.get());
  EXPECT_FALSE(c().isConnect.get());
  EXPECT_TRUE(testing::eventually(
      [&] { return testing::socketsIn(testing::TcpSocket::kEstablished, device) == 0; }));
  EXPECT_EQ(network.connects(), (std::vector<std::string>{host(34)}));
}

TEST_F(SavedConnectionsTest, NothingSavedTriesTheDefaultAndSaysSo) {
  load();
  EXPECT_EQ(text("name01"), "name");
  EXPECT_EQ(text("IPname01"), "IP");
  ASSERT_EQ(saved("Manual_connection_01"), std::nullopt);
  EXPECT_EQ(c().IP_CK.get(), "192.168.0.0");
  EXPECT_EQ(text("mobileIP1"), "Check IP location!");
  EXPECT_EQ(text("多重手動連線顯示"), "Check IP location!");
  EXPECT_FALSE(c().Tcp_ck.get());
}

}  // namespace
}  // namespace zr
