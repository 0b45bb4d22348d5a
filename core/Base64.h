// Standard base64 with padding (RFC 4648), for byte forms kept in text preferences.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zolb::core {

struct Base64 {
  static std::string Encode(const std::vector<uint8_t>& bytes);
  // Fails with std::invalid_argument on a character outside the alphabet, wrong padding or a
  // length that is not a multiple of four.
  static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace zolb::core
