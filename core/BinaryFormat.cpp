/*
 * Holds the non-template half of the saved form: encoding and decoding of strings, list counts and
 * object headers, and the frame around the payload. When saving, the payload is written behind a
 * reserved gap, which Frame fills in before it appends the checksum. When loading from a stream,
 * ReadFrame collects the bytes, Unframe checks them, and a reader then walks the payload. Writer
 * and reader each number type names by first appearance, so both tables must grow in the same
 * order for references to resolve.
 */
#include "core/BinaryFormat.h"

#include <algorithm>
#include <array>

namespace zolb::core {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {'Z', 'O', 'L', 'B'};
constexpr std::size_t kHeaderSize = BinaryFormatter::HEADER_SIZE;
constexpr std::size_t kTrailerSize = 4;
// Far above any game state; a larger length is corrupt, and the stream reader never
// allocates ahead of the bytes it has actually read.
constexpr uint32_t kMaxPayload = 64u << 20;
// Limits how many different type names one payload can make the reader store.
constexpr std::size_t kMaxTypes = 64;

// CRC-32 (IEEE) by slicing eight bytes at a time: the checksum is a large part of a save.
constexpr std::array<std::array<uint32_t, 256>, 8> MakeCrcTables() {
  std::array<std::array<uint32_t, 256>, 8> tables{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n) {
    // Table t holds the effect of a byte that is followed by t zero bytes, obtained by pushing the
    // entry of table t - 1 through one more byte.
    for (std::size_t t = 1; t < 8; ++t) tables[t][n] = (tables[t - 1][n] >> 8) ^ tables[0][tables[t - 1][n] & 0xFF];
  }
  return tables;
}
constexpr auto kCrcTables = MakeCrcTables();

void PutLE(uint8_t* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Does no bounds check of its own: the caller must know that at + bytes lies within the input.
uint64_t GetLE(std::span<const uint8_t> in, std::size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(in[at + i]) << (8 * i);
  return value;
}

const char* TagName(BinaryTag tag) {
  switch (tag) {
    case BinaryTag::Null: return "null";
    case BinaryTag::Bool: return "bool";
    case BinaryTag::Int32: return "int32";
    case BinaryTag::UInt64: return "uint64";
    case BinaryTag::String: return "string";
    case BinaryTag::List: return "list";
    case BinaryTag::Object: return "object";
  }
  return "unknown";
}

}  // namespace

// The ASCII digits "123456789" give 0xCBF43926, with eight bytes taken by the block loop and the
// last by the tail loop. Empty input gives 0.
uint32_t Crc32(std::span<const uint8_t> bytes) {
  const auto& t = kCrcTables;
  uint32_t c = 0xFFFFFFFFu;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    // The running value is folded into the first four bytes only. The cast keeps the shift by 24
    // unsigned, since a byte of 0x80 or more would otherwise reach the sign bit of an int.
    const uint32_t lo = c ^ (bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | static_cast<uint32_t>(bytes[i + 3]) << 24);
    // The first byte has seven more behind it in the block and so uses table 7; the last has none
    // and uses table 0.
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
        t[3][bytes[i + 4]] ^ t[2][bytes[i + 5]] ^ t[1][bytes[i + 6]] ^ t[0][bytes[i + 7]];
  }
  for (; i < bytes.size(); ++i) c = t[0][(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// ---- writer ----

void BinaryWriter::WriteString(std::string_view value) {
  Tag(BinaryTag::String);
  VarUInt(value.size());
  _bytes.insert(_bytes.end(), value.begin(), value.end());
}

// The table keeps views, not copies, so the characters of typeName must outlive the writer.
void BinaryWriter::BeginObject(std::string_view typeName, uint32_t fieldCount) {
  Tag(BinaryTag::Object);
  std::size_t ref = 0;
  // Names come from the contracts' constants, so the pointer usually decides at once.
  while (ref < _types.size() && _types[ref].data() != typeName.data() && _types[ref] != typeName) ++ref;
  if (ref < _types.size()) {
    // References are shifted by one because 0 announces a new name. The first type is written as
    // 0, length and name, and its next object just as 1.
    VarUInt(ref + 1);
  } else {
    _types.push_back(typeName);
    VarUInt(0);
    VarUInt(typeName.size());
    _bytes.insert(_bytes.end(), typeName.begin(), typeName.end());
  }
  VarUInt(fieldCount);
}

// ---- reader ----

void BinaryReader::Fail(const std::string& what) {
  throw SerializationError("saved form unreadable: " + what);
}

// Reads the byte at the current position, so it may only be called once PeekTag has found one
// there, as ExpectTag does.
void BinaryReader::FailTag(BinaryTag expected) const {
  Fail(std::string("expected ") + TagName(expected) + ", found tag " +
       std::to_string(static_cast<int>(_data[_pos])));
}

uint64_t BinaryReader::FixedUInt64() {
  if (_data.size() - _pos < 8) Fail("truncated uint64");
  const uint64_t value = GetLE(_data, _pos, 8);
  _pos += 8;
  return value;
}

std::string BinaryReader::ReadString() {
  ExpectTag(BinaryTag::String);
  const uint64_t length = VarUInt();
  // Compared with the bytes left rather than by adding to _pos, because a length near the 64-bit
  // limit would wrap the sum and pass.
  if (length > _data.size() - _pos) Fail("string longer than the input");
  std::string s(reinterpret_cast<const char*>(_data.data() + _pos), static_cast<std::size_t>(length));
  _pos += static_cast<std::size_t>(length);
  return s;
}

std::size_t BinaryReader::ReadListCount() {
  ExpectTag(BinaryTag::List);
  const uint64_t count = VarUInt();
  // Every element takes at least one byte, so a larger count cannot be genuine.
  if (count > _data.size() - _pos) Fail("list longer than the input");
  return static_cast<std::size_t>(count);
}

void BinaryReader::BeginObject(std::string_view typeName, uint32_t fieldCount) {
  ExpectTag(BinaryTag::Object);
  const uint64_t ref = VarUInt();
  std::size_t index;
  if (ref == 0) {
    if (_types.size() >= kMaxTypes) Fail("too many types");
    const uint64_t length = VarUInt();
    if (length > _data.size() - _pos) Fail("type name longer than the input");
    _types.push_back({std::string(reinterpret_cast<const char*>(_data.data() + _pos), static_cast<std::size_t>(length)),
                      nullptr});
    _pos += static_cast<std::size_t>(length);
    index = _types.size() - 1;
  } else {
    if (ref > _types.size()) Fail("unknown type reference");
    index = static_cast<std::size_t>(ref - 1);
  }
  // The reference is taken only after a possible push_back, which can move the elements.
  KnownType& type = _types[index];
  // Once a name has matched, later objects expected under the same constant need only this pointer
  // comparison. A different address costs a text comparison, not a failure.
  if (type.matched != typeName.data()) {
    if (type.name != typeName) Fail("expected type " + std::string(typeName) + ", found " + type.name);
    type.matched = typeName.data();
  }
  if (VarUInt() != fieldCount) Fail("wrong field count for " + std::string(typeName));
}

// ---- frames ----

std::vector<uint8_t> BinaryFormatter::Frame(std::vector<uint8_t>&& bytes) {
  // The buffer must already start with the reserved header bytes, or this subtraction wraps.
  const std::size_t payloadSize = bytes.size() - kHeaderSize;
  if (payloadSize > kMaxPayload) throw SerializationError("object too large to save");
  std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
  PutLE(&bytes[4], FORMAT_VERSION, 2);
  PutLE(&bytes[6], payloadSize, 4);
  // The checksum comes after the header is filled in and before the buffer grows, so it covers
  // both header and payload but not itself. A payload of 20 bytes makes a frame of 10 + 20 + 4 =
  // 34.
  const uint32_t crc = Crc32(bytes);
  bytes.resize(bytes.size() + kTrailerSize);
  PutLE(&bytes[bytes.size() - kTrailerSize], crc, 4);
  return std::move(bytes);
}

std::span<const uint8_t> BinaryFormatter::Unframe(std::span<const uint8_t> frame) {
  // This check comes first because the fixed header reads and the subtraction in the length test
  // below rely on at least 14 bytes.
  if (frame.size() < kHeaderSize + kTrailerSize) BinaryReader::Fail("too short for a frame");
  if (!std::equal(kMagic.begin(), kMagic.end(), frame.begin())) BinaryReader::Fail("not a saved form");
  const auto version = GetLE(frame, 4, 2);
  if (version != FORMAT_VERSION) BinaryReader::Fail("format version " + std::to_string(version));
  const auto length = GetLE(frame, 6, 4);
  if (length > frame.size() - kHeaderSize - kTrailerSize) BinaryReader::Fail("truncated payload");
  const std::size_t end = kHeaderSize + static_cast<std::size_t>(length);
  // A length that is too large has failed above, so a mismatch here means extra bytes.
  if (end + kTrailerSize != frame.size()) BinaryReader::Fail("trailing bytes after the frame");
  if (Crc32(frame.first(end)) != GetLE(frame, end, 4)) BinaryReader::Fail("checksum mismatch");
  return frame.subspan(kHeaderSize, static_cast<std::size_t>(length));
}

// Takes exactly the bytes that the header claims, so whatever follows the frame stays in the
// stream. The version and checksum are left to Unframe.
std::vector<uint8_t> BinaryFormatter::ReadFrame(std::istream& input) {
  std::vector<uint8_t> frame(kHeaderSize);
  if (!input.read(reinterpret_cast<char*>(frame.data()), kHeaderSize)) {
    BinaryReader::Fail("too short for a frame");
  }
  if (!std::equal(kMagic.begin(), kMagic.end(), frame.begin())) BinaryReader::Fail("not a saved form");
  const auto length = GetLE(frame, 6, 4);
  if (length > kMaxPayload) BinaryReader::Fail("payload length " + std::to_string(length));
  // Read in bounded chunks so that a false length on a short stream fails at its end
  // instead of allocating the whole claimed size first.
  std::size_t remaining = static_cast<std::size_t>(length) + kTrailerSize;
  constexpr std::size_t kChunk = 64 * 1024;
  while (remaining > 0) {
    // A payload of 100,000 bytes leaves 100,004 with the checksum, read as 65,536 and then 34,468.
    const std::size_t n = std::min(remaining, kChunk);
    const std::size_t at = frame.size();
    frame.resize(at + n);
    if (!input.read(reinterpret_cast<char*>(frame.data() + at), static_cast<std::streamsize>(n))) {
      BinaryReader::Fail("truncated payload");
    }
    remaining -= n;
  }
  return frame;
}

}  // namespace zolb::core
