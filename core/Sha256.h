// SHA-256 (FIPS 180-4) and HMAC-SHA256 (RFC 2104), self-contained so that the desktop game, the
// browser build and the rank server compute the same proofs without a crypto library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zolb::core {

using Digest256 = std::array<uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void Update(const void* data, size_t size);
  void Update(std::string_view text) { Update(text.data(), text.size()); }
  Digest256 Finish();  // the object is spent afterwards

  static Digest256 Of(std::string_view text);

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 8> state_;
  std::array<uint8_t, 64> buffer_{};
  size_t buffered_ = 0;
  uint64_t length_ = 0;  // bytes hashed so far
};

Digest256 HmacSha256(const void* key, size_t keySize, std::string_view message);

// Compares without an early exit, so the time taken tells nothing about where two proofs differ.
bool EqualInConstantTime(const uint8_t* a, const uint8_t* b, size_t size);

// The value of a hexadecimal digit (either case), -1 for any other character.
int HexDigitValue(char c);

// Lower-case hexadecimal, and back: false for a text of another length or a non-hex digit.
std::string ToHex(const uint8_t* bytes, size_t size);
bool FromHex(std::string_view text, uint8_t* bytes, size_t size);

}  // namespace zolb::core
