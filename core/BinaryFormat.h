// The binary object serializer: a self-describing tagged format for object graphs.
//
// A frame is: magic "ZOLB", format version (u16), payload length (u32), payload, CRC-32 of
// everything before it (u32), all little-endian. The payload is one tagged value. Every value
// carries a tag; an object carries its type (the first occurrence of a type spells its name,
// later ones refer to it by number) and its field count. Integers are zig-zag varints.
//
// Types take part by specialising BinaryContract<T> with TypeName, FieldCount, Write and Read.
// Reading checks every tag, type, count and length against what the caller expects, so bytes
// that this code did not write fail with SerializationError: never a crash, and never an
// allocation that the size of the input does not justify.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zolb::core {

class SerializationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
struct BinaryContract;  // specialised per serializable type

enum class BinaryTag : uint8_t { Null = 1, Bool, Int32, UInt64, String, List, Object };

class BinaryWriter {
 public:
  // `headerSpace` bytes are left free at the front for a frame header.
  explicit BinaryWriter(std::size_t headerSpace = 0) {
    _bytes.reserve(4096);
    _bytes.resize(headerSpace);
  }

  template <class T>
  void Write(const T& value);

  std::vector<uint8_t>& Bytes() { return _bytes; }

 private:
  void Tag(BinaryTag tag) { _bytes.push_back(static_cast<uint8_t>(tag)); }
  void VarUInt(uint64_t value) {
    while (value >= 0x80) {
      _bytes.push_back(static_cast<uint8_t>(value | 0x80));
      value >>= 7;
    }
    _bytes.push_back(static_cast<uint8_t>(value));
  }
  void WriteInt32(int32_t value) {
    Tag(BinaryTag::Int32);
    const auto u = static_cast<uint32_t>(value);
    VarUInt((u << 1) ^ static_cast<uint32_t>(value >> 31));  // zig-zag
  }
  void WriteString(std::string_view value);
  void BeginObject(std::string_view typeName, uint32_t fieldCount);

  std::vector<uint8_t> _bytes;
  std::vector<std::string_view> _types;  // names of the types written so far, by number
};

class BinaryReader {
 public:
  explicit BinaryReader(std::span<const uint8_t> payload) : _data(payload) {}

  template <class T>
  T Read();

  bool AtEnd() const { return _pos == _data.size(); }
  [[noreturn]] static void Fail(const std::string& what);

 private:
  BinaryTag PeekTag() const {
    if (_pos >= _data.size()) Fail("truncated before a value");
    return static_cast<BinaryTag>(_data[_pos]);
  }
  void ExpectTag(BinaryTag tag) {
    if (PeekTag() != tag) FailTag(tag);
    ++_pos;
  }
  [[noreturn]] void FailTag(BinaryTag expected) const;
  uint64_t VarUInt() {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (_pos >= _data.size()) Fail("truncated number");
      const uint8_t b = _data[_pos++];
      value |= static_cast<uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return value;
    }
    Fail("number too long");
  }
  uint64_t FixedUInt64();
  int32_t ReadInt32() {
    ExpectTag(BinaryTag::Int32);
    const uint64_t raw = VarUInt();
    if (raw > 0xFFFFFFFFull) Fail("int32 out of range");
    const auto u = static_cast<uint32_t>(raw);
    return static_cast<int32_t>((u >> 1) ^ (0u - (u & 1)));
  }
  std::string ReadString();
  std::size_t ReadListCount();
  void BeginObject(std::string_view typeName, uint32_t fieldCount);

  struct KnownType {
    std::string name;
    const char* matched;  // the expected name it was last found equal to
  };

  std::span<const uint8_t> _data;
  std::size_t _pos = 0;
  std::vector<KnownType> _types;
};

// Whole frames to and from streams and byte arrays.
struct BinaryFormatter {
  static constexpr uint16_t FORMAT_VERSION = 1;
  static constexpr std::size_t HEADER_SIZE = 4 + 2 + 4;  // magic, version, payload length

  template <class T>
  static std::vector<uint8_t> ToBytes(const T& value) {
    BinaryWriter writer(HEADER_SIZE);
    writer.Write(value);
    return Frame(std::move(writer.Bytes()));
  }

  // The bytes must hold exactly one frame.
  template <class T>
  static T FromBytes(std::span<const uint8_t> bytes) {
    const auto payload = Unframe(bytes);
    return ReadPayload<T>(payload);
  }

  template <class T>
  static void Serialize(std::ostream& output, const T& value) {
    const auto bytes = ToBytes(value);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output) throw SerializationError("could not write to the output stream");
  }

  // Reads one frame from the stream's current position and leaves the stream after it.
  template <class T>
  static T Deserialize(std::istream& input) {
    const auto frame = ReadFrame(input);
    return ReadPayload<T>(Unframe(frame));
  }

  // The payload parser alone, without frame and checksum (for the fuzzer).
  template <class T>
  static T ReadPayload(std::span<const uint8_t> payload) {
    BinaryReader reader(payload);
    T value = reader.Read<T>();
    if (!reader.AtEnd()) BinaryReader::Fail("trailing bytes after the object");
    return value;
  }

 private:
  // Fills in the header in front of the payload and appends the checksum.
  static std::vector<uint8_t> Frame(std::vector<uint8_t>&& bytes);
  static std::span<const uint8_t> Unframe(std::span<const uint8_t> frame);
  static std::vector<uint8_t> ReadFrame(std::istream& input);
};

uint32_t Crc32(std::span<const uint8_t> bytes);

// ---- dispatch by type ----

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
void BinaryWriter::Write(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    Tag(BinaryTag::Bool);
    _bytes.push_back(value ? 1 : 0);
  } else if constexpr (std::is_enum_v<T>) {
    WriteInt32(static_cast<int32_t>(value));
  } else if constexpr (std::is_same_v<T, int32_t>) {
    WriteInt32(value);
  } else if constexpr (std::is_same_v<T, uint64_t>) {
    Tag(BinaryTag::UInt64);
    for (int shift = 0; shift < 64; shift += 8) _bytes.push_back(static_cast<uint8_t>(value >> shift));
  } else if constexpr (std::is_same_v<T, std::string>) {
    WriteString(value);
  } else if constexpr (IsOptional<T>::value) {
    if (value) {
      Write(*value);
    } else {
      Tag(BinaryTag::Null);
    }
  } else if constexpr (IsVector<T>::value) {
    Tag(BinaryTag::List);
    VarUInt(value.size());
    for (const auto& item : value) Write(item);
  } else {
    BeginObject(BinaryContract<T>::TypeName, BinaryContract<T>::FieldCount);
    BinaryContract<T>::Write(*this, value);
  }
}

template <class T>
T BinaryReader::Read() {
  if constexpr (std::is_same_v<T, bool>) {
    ExpectTag(BinaryTag::Bool);
    if (_pos >= _data.size()) Fail("truncated bool");
    const uint8_t b = _data[_pos++];
    if (b > 1) Fail("invalid bool");
    return b == 1;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(ReadInt32());
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return ReadInt32();
  } else if constexpr (std::is_same_v<T, uint64_t>) {
    ExpectTag(BinaryTag::UInt64);
    return FixedUInt64();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ReadString();
  } else if constexpr (IsOptional<T>::value) {
    if (PeekTag() == BinaryTag::Null) {
      ++_pos;
      return T{};
    }
    return T{Read<typename T::value_type>()};
  } else if constexpr (IsVector<T>::value) {
    const std::size_t count = ReadListCount();
    T list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) list.push_back(Read<typename T::value_type>());
    return list;
  } else {
    BeginObject(BinaryContract<T>::TypeName, BinaryContract<T>::FieldCount);
    return BinaryContract<T>::Read(*this);
  }
}

}  // namespace zolb::core
