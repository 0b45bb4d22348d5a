/*
 * Tests, replaces, generates and masks text. The functions keep no shared state, and those that
 * change text work on a copy and return it.
 */
#include "core/StringExtensions.h"

#include <algorithm>
#include <cctype>

#include "core/Random.h"

namespace zolb::core {

bool StringExtensions::IsNullOrEmpty(const std::optional<std::string>& s) {
  if (!s) return true;
  // An empty string passes too, as all_of is true for an empty range. The unsigned char matters
  // because isspace is undefined for negative values.
  return std::all_of(s->begin(), s->end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string StringExtensions::NullToEmpty(const std::optional<std::string>& s) {
  return s.value_or(std::string());
}

std::string StringExtensions::ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty `from` would match at every step and the loop would not end.
  if (from.empty()) return text;
  // The search resumes after the inserted text, so `to` may contain `from`: "a" to "aa" turns
  // "aba" into "aabaa".
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string StringExtensions::RandomString(int32_t length) {
  Random rnd;
  std::string result;
  for (int32_t i = 0; i < length; ++i) {
    result.push_back(ALPHA_CHARS[static_cast<std::size_t>(rnd.Next(ALPHA_CHARS.size()))]);
  }
  return result;
}

std::string StringExtensions::Obfuscate(const std::string& s, int32_t plainFirst,
                                        int32_t plainLast) {
  const auto length = static_cast<int64_t>(s.size());
  const int64_t first = std::clamp<int64_t>(plainFirst, 0, length);
  const int64_t last = std::clamp<int64_t>(plainLast, 0, length);
  std::string result = s;
  // "abcdef" with 2 and 1 gives "ab***f"; when the two counts together reach the length, nothing
  // is masked.
  for (int64_t i = first; i < length - last; ++i) result[static_cast<std::size_t>(i)] = '*';
  return result;
}

}  // namespace zolb::core
