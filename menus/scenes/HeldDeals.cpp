/*
 * Keeps a queue of deals in the preferences, with no state in memory between calls. HandedOut
 * replaces the whole list with a new answer, Take removes the front deal and notes it under a
 * second key, and the next HandedOut uses that note to cut off what was already taken. Forget
 * clears both keys together.
 */
#include "menus/scenes/HeldDeals.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "platform/engine/Preferences.h"
#include "record/GameRecordJson.h"

namespace rummy {

namespace {

using zolb::core::Log;

void Store(const std::vector<uint64_t>& deals) {
  nlohmann::json list = nlohmann::json::array();
  for (const uint64_t deal : deals) list.push_back(record::HexWord(deal));
  if (!engine::PlayerPrefs::SetString(HeldDeals::KEY, list.dump())) Log::Warning("World rank: held deals not stored");
}

}  // namespace

std::vector<uint64_t> HeldDeals::Held() {
  const nlohmann::json list = nlohmann::json::parse(engine::PlayerPrefs::GetString(KEY, "[]"), nullptr, false);
  std::vector<uint64_t> deals;
  if (!list.is_array()) {
    Log::Warning("World rank: the held deals cannot be read, none are held");
    return deals;
  }
  for (const auto& entry : list) {
    // An entry that is no string, or no readable hex word, is skipped without a log line, and the
    // others keep their order.
    if (const auto deal = entry.is_string() ? record::ReadHexWord(entry.get<std::string>()) : std::nullopt) deals.push_back(*deal);
  }
  return deals;
}

std::optional<uint64_t> HeldDeals::Take() {
  std::vector<uint64_t> deals = Held();
  if (deals.empty()) return std::nullopt;
  const uint64_t deal = deals.front();
  deals.erase(deals.begin());
  // Marked taken before the game starts, so that an end of the program now loses the deal
  // rather than plays it twice.
  engine::PlayerPrefs::SetString(TAKEN_KEY, record::HexWord(deal));
  Store(deals);
  return deal;
}

void HeldDeals::HandedOut(const std::vector<std::string>& texts) {
  std::vector<uint64_t> deals;
  for (const std::string& text : texts) {
    if (const auto deal = record::ReadHexWord(text)) deals.push_back(*deal);
    else Log::Warning("World rank: the service handed out a deal that cannot be read");
  }
  if (const auto taken = record::ReadHexWord(engine::PlayerPrefs::GetString(TAKEN_KEY))) {
    const auto found = std::find(deals.begin(), deals.end(), *taken);
    // The taken deal goes too, hence the + 1: with B taken, the answer A, B, C leaves only C. When
    // the taken deal is not in the answer, the whole answer is held.
    if (found != deals.end()) deals.erase(deals.begin(), found + 1);
  }
  Store(deals);
}

void HeldDeals::Forget() {
  engine::PlayerPrefs::DeleteKey(KEY);
  engine::PlayerPrefs::DeleteKey(TAKEN_KEY);
}

}  // namespace rummy
