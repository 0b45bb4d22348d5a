// The saved form of the game model: which fields of each type the binary serializer writes,
// in declaration order, and the checks that keep a restored state usable.
#pragma once

#include <string>

#include "core/BinaryFormat.h"
#include "core/Random.h"
#include "core/Tuple.h"
#include "rules/GameState.h"

namespace zolb::core {

// The generator is saved as the raw words of its state, not as a seed, so a resumed game goes on
// with the very sequence it would have drawn without the break.
template <>
struct BinaryContract<Random> {
  static constexpr std::string_view TypeName = "zolb.core.Random";
  // FieldCount has to agree with the values Write puts out and Read takes back; change the three
  // together, here and in each contract below.
  static constexpr uint32_t FieldCount = 4;
  static void Write(BinaryWriter& w, const Random& rnd) {
    for (uint64_t word : rnd.GetState()) w.Write(word);
  }
  static Random Read(BinaryReader& r) {
    Random::State state{};
    for (uint64_t& word : state) word = r.Read<uint64_t>();
    // A state in which every word is 0 is refused here, before SetState could install it.
    if (state == Random::State{}) BinaryReader::Fail("random state of zeros");
    // The seed 0 is only a means to construct the object; SetState then replaces what it produced.
    Random rnd(0);
    rnd.SetState(state);
    return rnd;
  }
};

template <class T1, class T2>
struct BinaryContract<Tuple<T1, T2>> {
  static constexpr std::string_view TypeName = "zolb.core.Tuple";
  static constexpr uint32_t FieldCount = 2;
  static void Write(BinaryWriter& w, const Tuple<T1, T2>& t) {
    w.Write(t.Item1);
    w.Write(t.Item2);
  }
  static Tuple<T1, T2> Read(BinaryReader& r) {
    // Item1 is read in a statement of its own because C++ leaves the evaluation order of
    // constructor arguments open. With both reads in one argument list, Item2 could be taken from
    // the stream first and the two values would be mixed up.
    T1 item1 = r.Read<T1>();
    return Tuple<T1, T2>(std::move(item1), r.Read<T2>());
  }
};

template <>
struct BinaryContract<rummy::core::Card> {
  using Card = rummy::core::Card;
  static constexpr std::string_view TypeName = "rummy.core.Card";
  static constexpr uint32_t FieldCount = 3;
  static void Write(BinaryWriter& w, const Card& card) {
    w.Write(card.id);
    w.Write(card.value);
    w.Write(card.color);
  }
  static Card Read(BinaryReader& r) {
    Card card;
    card.id = r.Read<int32_t>();
    card.value = r.Read<int32_t>();
    card.color = r.Read<Card::Color>();
    // Both ends are allowed: 0 and 12 pass, while 13 fails with the text "card value 13". The
    // checks come after all three fields are read.
    if (card.value < 0 || card.value > 12) BinaryReader::Fail("card value " + std::to_string(card.value));
    // The range test relies on Jocker being the lowest and Yellow the highest enumerator. A colour
    // added outside that span would be refused on reading until these bounds are changed too.
    if (card.color < Card::Color::Jocker || card.color > Card::Color::Yellow) {
      BinaryReader::Fail("card colour " + std::to_string(static_cast<int32_t>(card.color)));
    }
    return card;
  }
};

template <>
struct BinaryContract<rummy::core::CardGroup> {
  using CardGroup = rummy::core::CardGroup;
  static constexpr std::string_view TypeName = "rummy.core.CardGroup";
  static constexpr uint32_t FieldCount = 2;
  static void Write(BinaryWriter& w, const CardGroup& group) {
    w.Write(group.id);
    w.Write(group.cards);
  }
  // The id is taken as it stands; the value and colour limits are applied to the cards by the Card
  // contract.
  static CardGroup Read(BinaryReader& r) {
    CardGroup group;
    group.id = r.Read<int32_t>();
    group.cards = r.Read<std::vector<rummy::core::Card>>();
    return group;
  }
};

template <>
struct BinaryContract<rummy::core::Player> {
  using Player = rummy::core::Player;
  static constexpr std::string_view TypeName = "rummy.core.Player";
  static constexpr uint32_t FieldCount = 5;
  // Unlike Player::CloneInto, which sets it to 0, the saved form keeps playedCardsInCurrentTurn,
  // so a game saved in the middle of a turn resumes with the same count.
  static void Write(BinaryWriter& w, const Player& player) {
    w.Write(player.name);
    w.Write(player.cards);
    w.Write(player.roundPoints);
    w.Write(player.playedCardsInCurrentTurn);
    w.Write(player.points);
  }
  static Player Read(BinaryReader& r) {
    Player player;
    // The name stays optional in the saved form: a player without a name comes back without one,
    // distinct from one whose name is empty.
    player.name = r.Read<std::optional<std::string>>();
    player.cards = r.Read<std::vector<rummy::core::Card>>();
    player.roundPoints = r.Read<std::vector<int32_t>>();
    player.playedCardsInCurrentTurn = r.Read<int32_t>();
    player.points = r.Read<int32_t>();
    return player;
  }
};

template <>
struct BinaryContract<rummy::core::EarnedPoints> {
  using EarnedPoints = rummy::core::EarnedPoints;
  static constexpr std::string_view TypeName = "rummy.core.EarnedPoints";
  static constexpr uint32_t FieldCount = 4;
  static void Write(BinaryWriter& w, const EarnedPoints& event) {
    w.Write(event.points);
    w.Write(event.cardId);
    w.Write(event.playerId);
    w.Write(event.reason);
  }
  // The player number can't be judged here, since an event doesn't know how many players the game
  // has; GameState's Read checks it once the list is there.
  static EarnedPoints Read(BinaryReader& r) {
    EarnedPoints event;
    event.points = r.Read<int32_t>();
    event.cardId = r.Read<int32_t>();
    event.playerId = r.Read<int32_t>();
    event.reason = r.Read<EarnedPoints::Reason>();
    // NONE and ROUND_END must stay the first and last enumerators, as any value between them is
    // accepted.
    if (event.reason < EarnedPoints::Reason::NONE || event.reason > EarnedPoints::Reason::ROUND_END) {
      BinaryReader::Fail("scoring reason " + std::to_string(static_cast<int32_t>(event.reason)));
    }
    return event;
  }
};

template <>
struct BinaryContract<rummy::core::GameState> {
  using GameState = rummy::core::GameState;
  static constexpr std::string_view TypeName = "rummy.core.GameState";
  static constexpr uint32_t FieldCount = 13;
  // The order of these calls is the format: Read takes the values back by position, so a field
  // moved or inserted here must be moved or inserted there as well.
  static void Write(BinaryWriter& w, const GameState& s) {
    w.Write(s._sequence);
    w.Write(s.players);
    w.Write(s.playerOnTurn);
    w.Write(s.roundBeginner);
    w.Write(s.groups);
    w.Write(s.cardStock);
    w.Write(s.discardedCards);
    w.Write(s.dispensedCards);
    w.Write(s.currentPlayerHasCardTaken);
    w.Write(s.firstPointsCollected);
    w.Write(s.minFirstPointsNeeded);
    w.Write(s.rnd);
    w.Write(s.earnedPoints);
  }
  // Reads the fields in Write's order and only then runs the checks that need several of them at
  // once. A failed check leaves through Fail, so the half-checked state isn't returned.
  static GameState Read(BinaryReader& r) {
    using rummy::core::Card;
    GameState s{zolb::core::Random(0)};  // the generator's state is read below
    s._sequence = r.Read<int32_t>();
    s.players = r.Read<std::vector<rummy::core::Player>>();
    s.playerOnTurn = r.Read<int32_t>();
    s.roundBeginner = r.Read<int32_t>();
    s.groups = r.Read<std::vector<rummy::core::CardGroup>>();
    s.cardStock = r.Read<std::vector<Card>>();
    s.discardedCards = r.Read<std::vector<Card>>();
    s.dispensedCards = r.Read<std::vector<Card>>();
    s.currentPlayerHasCardTaken = r.Read<bool>();
    s.firstPointsCollected = r.Read<bool>();
    s.minFirstPointsNeeded = r.Read<int32_t>();
    s.rnd = r.Read<zolb::core::Random>();
    s.earnedPoints = r.Read<std::vector<rummy::core::EarnedPoints>>();
    // Operations index players by these numbers; out of range they would read past the list.
    if (s.players.empty()) BinaryReader::Fail("a game without players");
    // The size is made signed so that the comparisons below are signed too; against an unsigned
    // size, a player number of -1 would turn into a huge positive one.
    const auto count = static_cast<int32_t>(s.players.size());
    // With three players the numbers 0 to 2 pass; 3 and -1 fail.
    if (s.playerOnTurn < 0 || s.playerOnTurn >= count) BinaryReader::Fail("player on turn out of range");
    for (const auto& event : s.earnedPoints) {
      if (event.playerId < 0 || event.playerId >= count) BinaryReader::Fail("event of an unknown player");
    }
    return s;
  }
};

}  // namespace zolb::core
