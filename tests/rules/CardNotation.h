// Cards written as in conversation: "R5 J G7 B12 Y1" (colour initial and value, J for a joker).
#pragma once

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/Card.h"
#include "rules/CardGroup.h"

namespace rummy::core::testing {

// One card from its notation, with the given id.
inline Card ParseCard(const std::string& word, int32_t id) {
  if (word == "J") return Card{id, 0, Card::Color::Jocker};
  Card::Color colour;
  switch (word.at(0)) {
    case 'R': colour = Card::Color::Red; break;
    case 'G': colour = Card::Color::Green; break;
    case 'B': colour = Card::Color::Blue; break;
    case 'Y': colour = Card::Color::Yellow; break;
    default: throw std::invalid_argument("card notation: " + word);
  }
  return Card{id, std::stoi(word.substr(1)), colour};
}

// Each card gets a fresh id, so that two cards of the same colour and value differ.
inline Card MakeCard(const std::string& word) {
  static int32_t nextId = 10000;
  return ParseCard(word, nextId++);
}

inline std::vector<Card> Cards(const std::string& text) {
  std::vector<Card> cards;
  std::istringstream words(text);
  for (std::string word; words >> word;) cards.push_back(MakeCard(word));
  return cards;
}

inline CardGroup Group(const std::string& text, int32_t id = 1) {
  CardGroup group;
  group.id = id;
  group.cards = Cards(text);
  return group;
}

// "R5 J G7" for a list of cards.
inline std::string Notation(const std::vector<Card>& cards) {
  std::string text;
  for (const Card& card : cards) {
    if (!text.empty()) text += ' ';
    if (card.IsJoker()) {
      text += 'J';
    } else {
      text += "?RGBY"[static_cast<int>(card.color)];
      text += std::to_string(card.value);
    }
  }
  return text;
}

}  // namespace rummy::core::testing
