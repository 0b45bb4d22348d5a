/*
 * Turns a game record into lines of JSON and back. Writing starts with a header, then gives each
 * deal followed by the turns and the end of its round, and closes with the game's end. Reading
 * goes line by line, and a key that marks the kind of line decides which part of the record it
 * fills. The reading helpers throw at the first thing they cannot use; ReadRecord catches that, so
 * a caller gets either a whole record or an error.
 */
#include "record/GameRecordJson.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace rummy::record {

using nlohmann::json;
using nlohmann::ordered_json;

std::string HexWord(uint64_t word) {
  // Sixteen digits and the closing zero. The padding matters because ReadHexWord refuses shorter
  // text: 255 becomes "00000000000000ff".
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(word));
  return text;
}

std::optional<uint64_t> ReadHexWord(const std::string& text) {
  uint64_t word = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), word, 16);
  // from_chars accepts fewer digits and stops quietly at the first character that is no digit, so
  // the end and the length are checked too: "ff" parses to 255 but is refused for its length.
  if (error != std::errc{} || end != text.data() + text.size() || text.size() != 16) return std::nullopt;
  return word;
}

namespace {

// For words that a line must hold: a bad one becomes an exception, which ends the reading.
uint64_t ParseHex(const std::string& text) {
  const std::optional<uint64_t> word = ReadHexWord(text);
  if (!word) throw std::runtime_error("a generator word is not 16 hexadecimal digits: '" + text + "'");
  return *word;
}

ordered_json ShufflesJson(const std::vector<core::CardOrder>& shuffles) {
  ordered_json list = ordered_json::array();
  for (const auto& order : shuffles) list.push_back(order);
  return list;
}

ordered_json DealJson(const Deal& deal) {
  // ordered_json keeps the members in the order they are set here; plain json would sort them by
  // name.
  ordered_json line;
  line["deal"] = deal.round;
  ordered_json rnd = ordered_json::array();
  for (const uint64_t word : deal.rnd) rnd.push_back(HexWord(word));
  line["rnd"] = rnd;
  line["shuffles"] = ShufflesJson(deal.shuffles);
  return line;
}

ordered_json TurnJson(const Turn& turn) {
  ordered_json line;
  line["round"] = turn.round;
  line["turn"] = turn.turn;
  line["seat"] = turn.seat;
  line["player"] = PlayerName(turn.player);
  // Written only when true; ReadTurn takes a missing member as false.
  if (turn.stockOnly) line["stock_only"] = true;
  ordered_json steps = ordered_json::array();
  for (const Step& step : turn.steps) steps.push_back(step.undo ? std::string("undo") : step.move.ToString());
  line["steps"] = steps;
  if (!turn.shuffles.empty()) line["shuffles"] = ShufflesJson(turn.shuffles);
  return line;
}

// ---- reading ----

const json& Member(const json& line, const char* name) {
  const auto found = line.find(name);
  if (found == line.end()) throw std::runtime_error(std::string("no member \"") + name + "\"");
  return *found;
}

// The check comes before get<T>() because that would also convert a fraction, turning 2.5 into 2.
template <class T>
T Number(const json& line, const char* name) {
  const json& value = Member(line, name);
  if (!value.is_number_integer()) throw std::runtime_error(std::string("\"") + name + "\" is not a whole number");
  return value.get<T>();
}

// A missing member means no shuffles, which matches TurnJson leaving out an empty list.
std::vector<core::CardOrder> Shuffles(const json& line) {
  const auto found = line.find("shuffles");
  if (found == line.end()) return {};
  return found->get<std::vector<core::CardOrder>>();
}

Deal ReadDeal(const json& line) {
  Deal deal;
  deal.round = Number<int32_t>(line, "deal");
  const auto words = Member(line, "rnd").get<std::vector<std::string>>();
  // The loop below indexes deal.rnd by the number of words read, so a longer list would write past
  // its end.
  if (words.size() != deal.rnd.size()) throw std::runtime_error("\"rnd\" does not hold 4 words");
  for (std::size_t i = 0; i < words.size(); ++i) deal.rnd[i] = ParseHex(words[i]);
  deal.shuffles = Shuffles(line);
  return deal;
}

Turn ReadTurn(const json& line) {
  Turn turn;
  turn.round = Number<int32_t>(line, "round");
  turn.turn = Number<int32_t>(line, "turn");
  turn.seat = Number<int32_t>(line, "seat");
  const auto player = PlayerNamed(Member(line, "player").get<std::string>());
  if (!player) throw std::runtime_error("unknown player \"" + Member(line, "player").get<std::string>() + "\"");
  turn.player = *player;
  turn.stockOnly = line.value("stock_only", false);
  for (const std::string& text : Member(line, "steps").get<std::vector<std::string>>()) {
    Step step;
    // The one step that is not a move, so it is recognised before the move parser sees the text;
    // its move keeps the default value.
    if (text == "undo") {
      step.undo = true;
    } else {
      const auto move = core::Move::Parse(text);
      if (!move) throw std::runtime_error("unknown step \"" + text + "\"");
      step.move = *move;
    }
    turn.steps.push_back(step);
  }
  turn.shuffles = Shuffles(line);
  return turn;
}

// Adds one parsed line to the record. The kinds are told apart by key, not by position; that the
// header comes first and only once is ensured by ReadRecord.
void ReadLine(const json& line, GameRecord& record) {
  if (!line.is_object()) throw std::runtime_error("not a JSON object");
  if (line.contains("rummy_record")) {
    record.version = Number<int32_t>(line, "rummy_record");
    // Checked before the other members, so that a newer record is refused for its version and not
    // for a member whose form has changed.
    if (record.version > RECORD_VERSION || record.version < 1)
      throw std::runtime_error("record version " + std::to_string(record.version) + " is not one this program reads");
    record.players = Number<int32_t>(line, "players");
    if (record.players < 2 || record.players > 4) throw std::runtime_error("\"players\" is not 2 to 4");
    if (line.contains("seed")) record.seed = Number<uint64_t>(line, "seed");
    if (line.contains("game")) record.game = Number<int32_t>(line, "game");
    if (line.contains("server_deal")) record.deal = ParseHex(Member(line, "server_deal").get<std::string>());
  } else if (line.contains("deal")) {
    record.deals.push_back(ReadDeal(line));
  } else if (line.contains("round_end")) {
    record.roundEnds.push_back({Number<int32_t>(line, "round_end"), Member(line, "points").get<std::vector<int32_t>>()});
  } else if (line.contains("game_end")) {
    record.end = GameEnd{Member(line, "totals").get<std::vector<int32_t>>(), Number<int32_t>(line, "winner")};
  } else if (line.contains("steps")) {
    record.turns.push_back(ReadTurn(line));
  } else {
    throw std::runtime_error("a line of no known kind");
  }
}

}  // namespace

std::string_view PlayerName(Player player) {
  switch (player) {
    case Player::Person: return "person";
    case Player::Classic: return "classic";
    case Player::Strong: return "strong";
  }
  return "person";
}

std::optional<Player> PlayerNamed(std::string_view name) {
  // Compares with PlayerName, so each spelling stands in one place. A new kind of player needs a
  // case there and an entry in this list.
  for (const Player player : {Player::Person, Player::Classic, Player::Strong}) {
    if (PlayerName(player) == name) return player;
  }
  return std::nullopt;
}

std::string WriteRecord(const GameRecord& record) {
  std::string text;
  const auto add = [&text](const ordered_json& line) { text += line.dump() + '\n'; };
  ordered_json header;
  header["rummy_record"] = record.version;
  header["players"] = record.players;
  if (record.seed) header["seed"] = *record.seed;
  if (record.game) header["game"] = *record.game;
  if (record.deal) header["server_deal"] = HexWord(*record.deal);
  add(header);
  // Runs through the turns once, across all deals, so the turns must be in round order. With turns
  // of rounds 1, 1, 2 the first deal writes two and stops at index 2, where the second deal goes
  // on.
  std::size_t turn = 0;
  for (const Deal& deal : record.deals) {
    add(DealJson(deal));
    for (; turn < record.turns.size() && record.turns[turn].round == deal.round; ++turn) add(TurnJson(record.turns[turn]));
    for (const RoundEnd& end : record.roundEnds) {
      // Round ends are matched by number, so a round still being played simply gets no such line.
      if (end.round == deal.round) add({{"round_end", end.round}, {"points", end.points}});
    }
  }
  if (record.end) add({{"game_end", true}, {"totals", record.end->totals}, {"winner", record.end->winner}});
  return text;
}

ReadResult ReadRecord(std::string_view text) {
  ReadResult result;
  GameRecord record;
  bool header = false;
  int lineNumber = 0;
  try {
    while (!text.empty()) {
      ++lineNumber;
      const std::size_t end = text.find('\n');
      const std::string_view line = text.substr(0, end);
      // The last line may lack its line break; then the rest of the text is taken whole and the
      // loop ends.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      // Blank lines are skipped but already counted, so the number in an error matches what an
      // editor shows.
      if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
      const json parsed = json::parse(line);
      // contains() is false for anything but an object, so a first line such as [1] is refused
      // here as well.
      if (!header && !parsed.contains("rummy_record")) throw std::runtime_error("the first line is no record header");
      if (header && parsed.contains("rummy_record")) throw std::runtime_error("a second record header");
      header = true;
      ReadLine(parsed, record);
    }
    if (!header) throw std::runtime_error("the record is empty");
  } catch (const std::exception& e) {
    result.error = "line " + std::to_string(lineNumber) + ": " + e.what();
    return result;
  }
  // Reached only when every line was read; after an error the partly filled record is dropped.
  result.record = std::move(record);
  return result;
}

}  // namespace rummy::record
