// The text form of a game record: JSON lines, one object a line, in playing order (see
// docs/game-record.md). Reading is strict about what it needs and ignores members it does not
// know, so that later versions can add members; a record of a newer version is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "record/GameRecord.h"

namespace rummy::record {

std::string WriteRecord(const GameRecord& record);

// A 64-bit word as the record writes it (a generator word, a deal): 16 hexadecimal digits;
// reading gives none for any other text.
std::string HexWord(uint64_t word);
std::optional<uint64_t> ReadHexWord(const std::string& text);

struct ReadResult {
  std::optional<GameRecord> record;
  std::string error;  // "line 3: ..." when there is no record
};

ReadResult ReadRecord(std::string_view text);

}  // namespace rummy::record
