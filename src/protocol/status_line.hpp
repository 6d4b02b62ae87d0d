#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Cutting a status line ("#>" ...) at its fixed character positions.
namespace zr::protocol {

enum class StatusField { Connection, Power, Mute, Volume, Balance, Treble, Bass, Source };

// A field's text, one or two characters, held in place: cutting a line allocates nothing.
class FieldText {
 public:
  constexpr FieldText() = default;
  constexpr FieldText(std::string_view text) : size_(static_cast<std::uint8_t>(text.size())) {
    if (text.size() > chars_.size()) throw std::length_error("a field holds two characters");
    for (std::size_t i = 0; i < text.size(); ++i) chars_[i] = text[i];
  }
  template <std::size_t N>
  constexpr FieldText(const char (&text)[N]) : FieldText(std::string_view(text, N - 1)) {}
  FieldText(const std::string& text) : FieldText(std::string_view(text)) {}

  constexpr std::string_view view() const { return {chars_.data(), size_}; }
  std::string str() const { return std::string(view()); }
  constexpr std::size_t size() const { return size_; }

  constexpr bool operator==(const FieldText&) const = default;
  template <class Text>
  requires std::convertible_to<const Text&, std::string_view>
  friend constexpr bool operator==(const FieldText& a, const Text& b) {
    return a.view() == std::string_view(b);
  }

 private:
  friend class StatusCut;
  std::array<char, 2> chars_{};
  std::uint8_t size_ = 0;
};

struct StatusPiece {
  StatusField field;
  FieldText value;
  constexpr bool operator==(const StatusPiece&) const = default;
};

// The pieces one status line assigns, in the order they are assigned: connection (0), power (7),
// mute (9), volume (12-13), balance (18-19), treble (14-15), bass (16-17), source (20-21).
class StatusCut {
 public:
  static constexpr std::size_t kFields = 8;
  using value_type = StatusPiece;
  using const_iterator = const StatusPiece*;

  const StatusPiece* begin() const { return pieces_.data(); }
  const StatusPiece* end() const { return pieces_.data() + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const StatusPiece& operator[](std::size_t i) const { return pieces_[i]; }

 private:
  friend StatusCut cutStatusLine(std::string_view line);
  // Written in place, byte by byte: a piece built aside and copied in costs a stalled load.
  void add(StatusField field, const char* text, std::size_t length) {
    StatusPiece& piece = pieces_[size_++];
    piece.field = field;
    piece.value.chars_[0] = text[0];
    piece.value.chars_[1] = length > 1 ? text[1] : '\0';
    piece.value.size_ = static_cast<std::uint8_t>(length);
  }
  std::array<StatusPiece, kFields> pieces_{};
  std::size_t size_ = 0;
};

bool isStatusLine(std::string_view line);

// The unit and zone a status line names at positions 2 and 3 ("13": unit 1, zone 3), where the
// chain puts them; empty where those positions hold no unit 1 to 3 and zone 1 to 6.
std::string_view statusLineZone(std::string_view line);

// Stops before the first field the line is too short for; empty for any other line.
StatusCut cutStatusLine(std::string_view line);

}  // namespace zr::protocol
