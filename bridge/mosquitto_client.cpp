#include "bridge/mosquitto_client.hpp"

#include <mosquitto.h>

#include <stdexcept>

#include "link/reconnect_backoff.hpp"
#include "platform/network.hpp"

namespace zr::bridge {
namespace {

constexpr int kQos = 1;

void check(int code, const char* what) {
  if (code != MOSQ_ERR_SUCCESS)
    throw std::runtime_error(std::string(what) + ": " + mosquitto_strerror(code));
}

const char* orNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// The library is set up once for the process and left set up: it holds no resource worth
// giving back before the process ends.
void initialiseLibrary() {
  static const int done = mosquitto_lib_init();
  check(done, "cannot start the MQTT library");
}

}  // namespace

MosquittoClient::MosquittoClient(BrokerSettings settings, Handlers handlers)
    : settings_(std::move(settings)), handlers_(std::move(handlers)) {
  initialiseLibrary();
  client_ = mosquitto_new(orNull(settings_.clientId), true, this);
  if (client_ == nullptr) throw std::runtime_error("cannot make an MQTT client");
  try {
    configure();
  } catch (...) {
    mosquitto_destroy(client_);
    throw;
  }
}

MosquittoClient::~MosquittoClient() {
  stop();
  mosquitto_destroy(client_);
}

void MosquittoClient::configure() {
  // The client's own thread runs the loop; publishes come from others.
  check(mosquitto_threaded_set(client_, true), "MQTT threads");
  check(mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311),
        "MQTT version");
  // A command's acknowledgement and a state are small packets: held back for the broker's
  // delayed ACK, each would wait tens of milliseconds.
  check(mosquitto_int_option(client_, MOSQ_OPT_TCP_NODELAY, 1), "TCP_NODELAY");
  if (!settings_.username.empty())
    check(mosquitto_username_pw_set(client_, settings_.username.c_str(),
                                    settings_.password ? settings_.password->c_str() : nullptr),
          "user name");
  if (!settings_.willTopic.empty())
    check(mosquitto_will_set(client_, settings_.willTopic.c_str(), 7, "offline", kQos, true),
          "last will");
  if (settings_.tls) {
    const bool noAuthority = settings_.caFile.empty() && settings_.caPath.empty();
    check(mosquitto_tls_set(client_, orNull(settings_.caFile),
                            noAuthority ? "/etc/ssl/certs" : orNull(settings_.caPath),
                            orNull(settings_.certFile), orNull(settings_.keyFile), nullptr),
          "TLS");
    // The broker's certificate and name are checked; there is no way to turn that off.
    check(mosquitto_tls_opts_set(client_, 1, nullptr, nullptr), "TLS options");
  }
  mosquitto_connect_callback_set(client_, &MosquittoClient::onConnect);
  mosquitto_disconnect_callback_set(client_, &MosquittoClient::onDisconnect);
  mosquitto_publish_callback_set(client_, &MosquittoClient::onPublish);
  mosquitto_message_callback_set(client_, &MosquittoClient::onMessage);
  mosquitto_log_callback_set(client_, &MosquittoClient::onLibraryLog);
}

void MosquittoClient::start() {
  checkTarget(settings_.host);
  thread_ = std::thread([this] { run(); });
}

void MosquittoClient::run() {
  ReconnectBackoff backoff;
  bool first = true;
  while (!stopping_) {
    accepted_ = false;
    const int code =
        mosquitto_connect(client_, settings_.host.c_str(), settings_.port, settings_.keepalive);
    if (code == MOSQ_ERR_SUCCESS) {
      while (mosquitto_loop(client_, -1, 1) == MOSQ_ERR_SUCCESS) {
        // A stop asked for while the connect was under way found nothing to disconnect.
        if (stopping_) mosquitto_disconnect(client_);
      }
    } else if (first) {
      handlers_.log(std::string("cannot reach the broker yet: ") +
                    (code == MOSQ_ERR_ERRNO ? "connection failed" : mosquitto_strerror(code)));
    }
    first = false;
    if (accepted_) backoff.reset();
    {
      std::unique_lock lock(mutex_);
      // From here to the next connect no other thread calls into client_.
      connected_ = false;
      if (wake_.wait_for(lock, backoff.next(), [this] { return stopping_.load(); })) return;
    }
    // The library would send what the last broker left unacknowledged ahead of the republish,
    // "online" before the discovery; a new session starts with nothing queued.
    try {
      check(mosquitto_reinitialise(client_, orNull(settings_.clientId), true, this),
            "cannot make the MQTT client anew");
      configure();
    } catch (const std::exception& e) {
      handlers_.log(e.what());
      return;
    }
  }
}

bool MosquittoClient::publish(const std::string& topic, const std::string& payload, bool retain) {
  std::lock_guard lock(mutex_);
  // Held by the library until the broker is back, it would go out before the discovery that the
  // next connect publishes again.
  if (!connected_) return false;
  return mosquitto_publish(client_, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                           payload.empty() ? nullptr : payload.data(), kQos,
                           retain) == MOSQ_ERR_SUCCESS;
}

bool MosquittoClient::publishAndWait(const std::string& topic, const std::string& payload,
                                     bool retain, std::chrono::milliseconds wait) {
  int id = 0;
  std::lock_guard client(mutex_);
  // The acknowledgement may come before mosquitto_publish returns, so the lock is held across it
  // and onPublish waits for it.
  std::unique_lock lock(acknowledgedMutex_);
  if (!connected_) return false;
  if (mosquitto_publish(client_, &id, topic.c_str(), static_cast<int>(payload.size()),
                        payload.empty() ? nullptr : payload.data(), kQos,
                        retain) != MOSQ_ERR_SUCCESS)
    return false;
  unacknowledged_.insert(id);
  const bool taken = published_.wait_for(lock, wait, [&] { return !unacknowledged_.contains(id); });
  unacknowledged_.erase(id);
  return taken;
}

void MosquittoClient::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Wakes the loop; a client not connected is the loop thread's to touch.
    if (connected_) mosquitto_disconnect(client_);
  }
  wake_.notify_all();
  thread_.join();
}

void MosquittoClient::onConnect(mosquitto* client, void* self, int code) {
  auto& me = *static_cast<MosquittoClient*>(self);
  if (code != 0) {
    me.handlers_.log(std::string("the broker refused the bridge: ") +
                     mosquitto_connack_string(code));
    return;
  }
  me.accepted_ = true;
  me.handlers_.log("connected to the broker at " + me.settings_.host + ":" +
                   std::to_string(me.settings_.port));
  for (const auto& topic : me.handlers_.subscriptions())
    mosquitto_subscribe(client, nullptr, topic.c_str(), kQos);
  // The republish is asked for first, so nothing is published ahead of it.
  me.handlers_.connected();
  me.connected_ = true;
}

void MosquittoClient::onDisconnect(mosquitto*, void* self, int code) {
  auto& me = *static_cast<MosquittoClient*>(self);
  me.connected_ = false;
  if (code != 0) me.handlers_.log("lost the broker; trying again");
}

void MosquittoClient::onPublish(mosquitto*, void* self, int id) {
  auto& me = *static_cast<MosquittoClient*>(self);
  std::lock_guard lock(me.acknowledgedMutex_);
  if (me.unacknowledged_.erase(id) > 0) me.published_.notify_all();
}

void MosquittoClient::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
  auto& me = *static_cast<MosquittoClient*>(self);
  const std::string_view payload(static_cast<const char*>(message->payload),
                                 message->payloadlen > 0 ? message->payloadlen : 0);
  me.handlers_.message(message->topic, payload, message->retain);
}

void MosquittoClient::onLibraryLog(mosquitto*, void* self, int level, const char* text) {
  // Why a broker cannot be reached (a refused connection, a certificate that does not check)
  // is told only here; the library's chatter about each packet is not.
  if ((level & (MOSQ_LOG_ERR | MOSQ_LOG_WARNING)) == 0) return;
  static_cast<MosquittoClient*>(self)->handlers_.log(std::string("broker: ") + text);
}

}  // namespace zr::bridge
