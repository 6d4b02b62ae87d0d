/*
 * Turns text lines from a descriptor into calls on the server. Each completed read feeds the
 * framer, every line it yields goes through handle(), and then the next read is started, so at
 * most one read is pending.
 */
#include "sim/keypad.hpp"

#include <stdexcept>

namespace zr::sim {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Blanks only: without this return, substr() would throw on npos.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<KeypadLine> parseKeypadLine(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) return std::nullopt;
  const auto blank = text.find_first_of(" \t");
  if (blank == std::string_view::npos) return KeypadLine{{}, std::string(text)};
  return KeypadLine{std::string(text.substr(0, blank)), std::string(trimmed(text.substr(blank)))};
}

Keypad::Keypad(asio::io_context& io, int descriptor, AmpServer& server, std::string firstAddress,
               std::ostream& out, std::ostream& errors)
    : input_(io, descriptor),
      server_(server),
      firstAddress_(std::move(firstAddress)),
      out_(out),
      errors_(errors) {}

void Keypad::start() { read(); }

void Keypad::stop() {
  std::error_code ignored;
  input_.cancel(ignored);
  // The descriptor is standard input: it stays open for the process.
  input_.release();
}

void Keypad::read() {
  input_.async_read_some(asio::buffer(buffer_), [this](std::error_code error, std::size_t n) {
    // End of input and the cancel in stop() both arrive here as errors, and no further read is
    // started.
    if (error) return;
    // A read can end in the middle of a line or carry several, so the framer is drained after each
    // one.
    framer_.feed(std::string_view(buffer_.data(), n));
    while (const auto line = framer_.next()) handle(*line);
    read();
  });
}

void Keypad::handle(std::string_view text) {
  const auto line = parseKeypadLine(text);
  if (!line) return;
  const std::string& address = line->address.empty() ? firstAddress_ : line->address;
  try {
    // False means the command was refused; an unknown address arrives as out_of_range instead.
    const bool applied = line->command.starts_with('?') ? server_.report(address, line->command)
                                                        : server_.apply(address, line->command);
    if (!applied) {
      errors_ << "keypad: not a command line: " << line->command << std::endl;
      return;
    }
  } catch (const std::out_of_range&) {
    errors_ << "keypad: not listening on " << address << std::endl;
    return;
  }
  out_ << address << " keypad: " << line->command << std::endl;
}

}  // namespace zr::sim
