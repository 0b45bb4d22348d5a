/*
 * Writes a card as text for reading, ToString taking the colour word from ColorName.
 */
#include "rules/Card.h"

namespace rummy::core {

std::string_view Card::ColorName(Color color) {
  switch (color) {
    case Color::Jocker: return "Jocker";
    case Color::Red: return "Red";
    case Color::Green: return "Green";
    case Color::Blue: return "Blue";
    case Color::Yellow: return "Yellow";
  }
  // Reached only when the enum holds a number outside 0 to 4.
  return "Unknown";
}

std::string Card::ToString() const {
  std::string text = "[";
  text += std::to_string(id);
  text += ' ';
  text += ColorName(color);
  text += ' ';
  text += std::to_string(value);
  text += ']';
  return text;
}

}  // namespace rummy::core
