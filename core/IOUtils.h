// Round trips through the binary object serializer: bytes, base64 text and full copies.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base64.h"
#include "core/BinaryFormat.h"

namespace zolb::core {

struct IOUtils {
  template <class T>
  static std::vector<uint8_t> Serialize(const T& obj) {
    return BinaryFormatter::ToBytes(obj);
  }

  template <class T>
  static std::string SerializeToString(const T& obj) {
    return Base64::Encode(Serialize(obj));
  }

  // None when the bytes hold an absent object; fails with SerializationError when they hold
  // anything but a T.
  template <class T>
  static std::optional<T> Deserialize(std::span<const uint8_t> bytes) {
    return BinaryFormatter::FromBytes<std::optional<T>>(bytes);
  }

  template <class T>
  static std::optional<T> DeserializeFromString(std::string_view str) {
    std::vector<uint8_t> bytes;
    try {
      bytes = Base64::Decode(str);
    } catch (const std::invalid_argument& e) {
      throw SerializationError(e.what());
    }
    return Deserialize<T>(bytes);
  }

  // A full copy that shares nothing with `obj`.
  template <class T>
  static T Clone(const T& obj) {
    return BinaryFormatter::FromBytes<T>(Serialize(obj));
  }
};

}  // namespace zolb::core
