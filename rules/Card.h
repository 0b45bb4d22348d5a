// One playing card: values 1 to 12 in four colours, or a joker (value 0).
//
// Cards are small values (12 bytes). Lists of cards are plain arrays, so a light copy of a
// game state copies its cards with memcpy and no card needs an allocation or a reference count.
// The card help of the stock draw rewrites the one card in the drawing player's hand.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rummy::core {

struct Card {
  enum class Color : int32_t { Jocker = 0, Red = 1, Green = 2, Blue = 3, Yellow = 4 };

  int32_t id = 0;
  int32_t value = 0;
  Color color = Color::Jocker;

  bool IsJoker() const { return value == 0; }
  // Scoring value of a single card: its value, 20 for a joker.
  int32_t Points() const { return IsJoker() ? 20 : value; }
  bool EqualColorValue(const Card& other) const {
    return value == other.value && color == other.color;
  }
  // Two cards are the same card when their ids match.
  bool Equals(const std::optional<Card>& other) const { return other && other->id == id; }
  bool operator==(const Card& other) const { return id == other.id; }
  std::string ToString() const;
  Card Clone() const { return *this; }

  static std::string_view ColorName(Color color);
};

}  // namespace rummy::core

template <>
struct std::hash<rummy::core::Card> {
  std::size_t operator()(const rummy::core::Card& card) const noexcept {
    return static_cast<std::size_t>(card.id);
  }
};
