// Text helpers: blank tests, replacing, random letters and masking of identifiers for the log.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zolb::core {

class StringExtensions {
 public:
  // True when `s` is absent or holds only white space.
  static bool IsNullOrEmpty(const std::optional<std::string>& s);
  static std::string NullToEmpty(const std::optional<std::string>& s);
  // `text` with every occurrence of `from` (not empty) replaced by `to`, left to right.
  static std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
  // `length` letters drawn from a freshly seeded generator.
  static std::string RandomString(int32_t length);
  // `s` with every character masked by '*' except the first `plainFirst` and the last
  // `plainLast`; negative counts count as 0, counts past the length as the length.
  static std::string Obfuscate(const std::string& s, int32_t plainFirst, int32_t plainLast);

 private:
  static constexpr std::array<char, 52> ALPHA_CHARS = {
      'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', 'a', 's', 'd', 'f', 'g', 'h', 'j', 'k',
      'l', 'z', 'x', 'c', 'v', 'b', 'n', 'm', 'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P',
      'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 'Z', 'X', 'C', 'V', 'B', 'N', 'M'};
};

}  // namespace zolb::core
