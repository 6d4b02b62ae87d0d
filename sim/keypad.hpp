#pragma once

#include <array>
#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "protocol/line_framer.hpp"
#include "sim/amp_server.hpp"

// Changes made at the amplifier itself, as a wall keypad or its front panel would, while
// clients stay connected: they see them only in the answer to their next zone query.
namespace zr::sim {

struct KeypadLine {
  // Empty: the server's first address.
  std::string address;
  std::string command;
  bool operator==(const KeypadLine&) const = default;
};

// "[ADDRESS ]COMMAND", e.g. "<12VO20" or "127.0.0.2 <12PR01"; blanks around either part are
// dropped. Empty for a line that holds nothing.
std::optional<KeypadLine> parseKeypadLine(std::string_view text);

// Reads keypad lines from a descriptor (standard input) and applies each to the chain of its
// address; a zone query ("?12") has the device report that zone to its clients unasked. Each
// applied line is reported on `out` as "ADDRESS keypad: COMMAND"; a line that is no command, or
// names an address the server does not listen on, on `errors`. Reading ends at the end of its
// input; the server goes on.
class Keypad {
 public:
  Keypad(asio::io_context& io, int descriptor, AmpServer& server, std::string firstAddress,
         std::ostream& out, std::ostream& errors);
  void start();
  // Stops reading, so the io context can run out of work.
  void stop();
  // Applies one line as if it had been read.
  void handle(std::string_view text);

 private:
  void read();

  asio::posix::stream_descriptor input_;
  AmpServer& server_;
  std::string firstAddress_;
  std::ostream& out_;
  std::ostream& errors_;
  protocol::LineFramer framer_;
  std::array<char, 1024> buffer_{};
};

}  // namespace zr::sim
