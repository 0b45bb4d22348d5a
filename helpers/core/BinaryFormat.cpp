/*
 * Turns tagged values into bytes and back, and wraps the bytes in a frame that reveals damage. The
 * reader moves one position forward through the data and demands the expected tag at each step, so
 * values must be read in the order they were written. Writer and reader each build a table of type
 * names in order of first use, which lets a name be spelled once and then referred to by number.
 * Frame completes the header and adds a checksum; ReadFrame collects one frame from a stream, and
 * Unframe does the full check and hands out the payload.
 */
#include "helpers/core/BinaryFormat.h"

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
constexpr std::size_t kMaxTypes = 64;

// Each entry is the remainder of one byte value after eight bit steps with the reflected CRC-32
// polynomial. Being constexpr, the table is ready before any code runs.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr auto kCrcTable = MakeCrcTable();

// Low byte first whatever the machine's own order, so 0x0102 in two bytes becomes 02 01. The
// caller provides the room.
void PutLE(uint8_t* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t GetLE(std::span<const uint8_t> in, std::size_t at, int bytes) {
  uint64_t value = 0;
  // The cast has to come before the shift: a byte would otherwise be promoted to int, too narrow
  // for shifts of 32 and more.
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

uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// ---- writer ----

void BinaryWriter::VarUInt(uint64_t value) {
  // Seven bits go into each byte, lowest group first, and the high bit says that more follow. 300
  // becomes AC 02: its low seven bits are 44, with 0x80 added 0xAC, and 300 >> 7 leaves 2.
  while (value >= 0x80) {
    _bytes.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  _bytes.push_back(static_cast<uint8_t>(value));
}

void BinaryWriter::WriteInt32(int32_t value) {
  Tag(BinaryTag::Int32);
  const auto u = static_cast<uint32_t>(value);
  // The right shift yields all ones for a negative value, so 0, -1, 1, -2 become 0, 1, 2, 3 and
  // small negatives stay short.
  VarUInt((u << 1) ^ static_cast<uint32_t>(value >> 31));  // zig-zag
}

void BinaryWriter::WriteString(std::string_view value) {
  Tag(BinaryTag::String);
  VarUInt(value.size());
  _bytes.insert(_bytes.end(), value.begin(), value.end());
}

// Reference 0 announces a new name, so known types are stored as index plus one. The first type
// used writes 0, length and name; its next object writes just 1.
void BinaryWriter::BeginObject(std::string_view typeName, uint32_t fieldCount) {
  Tag(BinaryTag::Object);
  std::size_t ref = 0;
  while (ref < _types.size() && _types[ref] != typeName) ++ref;
  if (ref < _types.size()) {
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

// Does not move the position, so a caller can look at the tag before choosing how to read the
// value.
BinaryTag BinaryReader::PeekTag() const {
  if (_pos >= _data.size()) Fail("truncated before a value");
  return static_cast<BinaryTag>(_data[_pos]);
}

void BinaryReader::ExpectTag(BinaryTag tag) {
  const BinaryTag found = PeekTag();
  if (found != tag) {
    Fail(std::string("expected ") + TagName(tag) + ", found tag " +
         std::to_string(static_cast<int>(found)));
  }
  ++_pos;
}

uint64_t BinaryReader::VarUInt() {
  uint64_t value = 0;
  // Shifts run from 0 to 63, which allows ten bytes, enough for 64 bits. If the tenth still
  // announces another byte, the number is refused.
  for (int shift = 0; shift < 64; shift += 7) {
    if (_pos >= _data.size()) Fail("truncated number");
    const uint8_t b = _data[_pos++];
    value |= static_cast<uint64_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return value;
  }
  Fail("number too long");
}

uint64_t BinaryReader::FixedUInt64() {
  // The methods here move _pos only after a bounds check, so it never exceeds the size and this
  // subtraction cannot wrap.
  if (_data.size() - _pos < 8) Fail("truncated uint64");
  const uint64_t value = GetLE(_data, _pos, 8);
  _pos += 8;
  return value;
}

int32_t BinaryReader::ReadInt32() {
  ExpectTag(BinaryTag::Int32);
  const uint64_t raw = VarUInt();
  if (raw > 0xFFFFFFFFull) Fail("int32 out of range");
  const auto u = static_cast<uint32_t>(raw);
  // The low bit carries the sign: 3 gives 1 ^ 0xFFFFFFFF, which is -2.
  return static_cast<int32_t>((u >> 1) ^ (0u - (u & 1)));
}

std::string BinaryReader::ReadString() {
  ExpectTag(BinaryTag::String);
  const uint64_t length = VarUInt();
  // Comparing with the bytes left, not adding to _pos, avoids overflow for a huge length, and it
  // happens before the string allocates.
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

// Names must enter the table in the same order as in the writer, or later references would point
// at the wrong type. Name and field count are both compared with the caller's, so data of a
// different layout is refused instead of misread.
void BinaryReader::BeginObject(std::string_view typeName, uint32_t fieldCount) {
  ExpectTag(BinaryTag::Object);
  const uint64_t ref = VarUInt();
  const std::string* found;
  if (ref == 0) {
    if (_types.size() >= kMaxTypes) Fail("too many types");
    const uint64_t length = VarUInt();
    if (length > _data.size() - _pos) Fail("type name longer than the input");
    _types.emplace_back(reinterpret_cast<const char*>(_data.data() + _pos), static_cast<std::size_t>(length));
    _pos += static_cast<std::size_t>(length);
    found = &_types.back();
  } else {
    if (ref > _types.size()) Fail("unknown type reference");
    found = &_types[static_cast<std::size_t>(ref - 1)];
  }
  if (*found != typeName) Fail("expected type " + std::string(typeName) + ", found " + *found);
  if (VarUInt() != fieldCount) Fail("wrong field count for " + std::string(typeName));
}

// ---- frames ----

std::vector<uint8_t> BinaryFormatter::Frame(std::vector<uint8_t>&& bytes) {
  // The vector must already begin with kHeaderSize spare bytes; the header is written over them,
  // so the payload need not move.
  const std::size_t payloadSize = bytes.size() - kHeaderSize;
  if (payloadSize > kMaxPayload) throw SerializationError("object too large to save");
  std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
  PutLE(&bytes[4], FORMAT_VERSION, 2);
  PutLE(&bytes[6], payloadSize, 4);
  // Taken once the header is filled and before the trailer exists, so it covers header and
  // payload, the same range Unframe sums.
  const uint32_t crc = Crc32(bytes);
  bytes.resize(bytes.size() + kTrailerSize);
  PutLE(&bytes[bytes.size() - kTrailerSize], crc, 4);
  return std::move(bytes);
}

std::span<const uint8_t> BinaryFormatter::Unframe(std::span<const uint8_t> frame) {
  // This minimum keeps the fixed-offset reads and the subtraction below within the frame.
  if (frame.size() < kHeaderSize + kTrailerSize) BinaryReader::Fail("too short for a frame");
  if (!std::equal(kMagic.begin(), kMagic.end(), frame.begin())) BinaryReader::Fail("not a saved form");
  const auto version = GetLE(frame, 4, 2);
  if (version != FORMAT_VERSION) BinaryReader::Fail("format version " + std::to_string(version));
  const auto length = GetLE(frame, 6, 4);
  if (length > frame.size() - kHeaderSize - kTrailerSize) BinaryReader::Fail("truncated payload");
  const std::size_t end = kHeaderSize + static_cast<std::size_t>(length);
  if (end + kTrailerSize != frame.size()) BinaryReader::Fail("trailing bytes after the frame");
  if (Crc32(frame.first(end)) != GetLE(frame, end, 4)) BinaryReader::Fail("checksum mismatch");
  // A view into the caller's bytes, not a copy; the frame must outlive it.
  return frame.subspan(kHeaderSize, static_cast<std::size_t>(length));
}

// Reads exactly one frame and leaves whatever follows in the stream. Version and checksum are not
// looked at here; Unframe does that.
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
    // A remainder of 100,000 bytes is read as 65,536 and then 34,464.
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
