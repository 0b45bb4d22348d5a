/*
 * Checks the binary format from both sides: values must come back unchanged, and damaged, cut or
 * foreign bytes must end in a SerializationError. Two small types with hand-written contracts
 * stand for the program's own; one nests the other in a list, so a round trip passes through text,
 * lists, numbers and flags. Most tests turn one sample tree into bytes and then read it back or
 * spoil it first. The later tests cover the stream, the checksum, the text form and Base64.
 */
#include "core/BinaryFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "core/IOUtils.h"
#include "core/Random.h"

namespace {

struct Leaf {
  int32_t number = 0;
  bool flag = false;
  bool operator==(const Leaf&) const = default;
};

// The defaulted comparison covers all members, so one EXPECT_EQ checks the whole tree, including
// the leaves in it.
struct Tree {
  std::optional<std::string> label;
  std::vector<Leaf> leaves;
  std::vector<int32_t> numbers;
  uint64_t wide = 0;
  bool operator==(const Tree&) const = default;
};

}  // namespace

namespace zolb::core {
// The contract must be specialised in the namespace of its template and before the first use that
// needs it.
template <>
struct BinaryContract<Leaf> {
  static constexpr std::string_view TypeName = "test.Leaf";
  static constexpr uint32_t FieldCount = 2;
  static void Write(BinaryWriter& w, const Leaf& v) {
    w.Write(v.number);
    w.Write(v.flag);
  }
  // Fields carry no names here, so Read must take them in the order and with the types in which
  // Write put them. Separate statements fix that order.
  static Leaf Read(BinaryReader& r) {
    Leaf v;
    v.number = r.Read<int32_t>();
    v.flag = r.Read<bool>();
    return v;
  }
};
template <>
struct BinaryContract<Tree> {
  static constexpr std::string_view TypeName = "test.Tree";
  // Must go along with the four fields that Write and Read handle; a new field of Tree has to be
  // added in all three places.
  static constexpr uint32_t FieldCount = 4;
  static void Write(BinaryWriter& w, const Tree& v) {
    w.Write(v.label);
    w.Write(v.leaves);
    w.Write(v.numbers);
    w.Write(v.wide);
  }
  static Tree Read(BinaryReader& r) {
    Tree v;
    v.label = r.Read<std::optional<std::string>>();
    v.leaves = r.Read<std::vector<Leaf>>();
    v.numbers = r.Read<std::vector<int32_t>>();
    v.wide = r.Read<uint64_t>();
    return v;
  }
};
}  // namespace zolb::core

namespace zolb::core {
namespace {

Tree SampleTree() {
  Tree tree;
  tree.label = "Grüße";
  // The smallest and largest 32-bit values, negative numbers and a wide value with its top bit set
  // would show a lost sign or a cut-off byte.
  tree.leaves = {{1, true}, {-7, false}, {std::numeric_limits<int32_t>::min(), true}};
  tree.numbers = {0, std::numeric_limits<int32_t>::max(), -1, 300};
  tree.wide = 0xFEDCBA9876543210ull;
  return tree;
}

TEST(BinaryFormat, RoundTripKeepsEveryValueAndOrder) {
  const Tree tree = SampleTree();
  EXPECT_EQ(BinaryFormatter::FromBytes<Tree>(BinaryFormatter::ToBytes(tree)), tree);

  Tree empty;  // absent text, empty lists
  EXPECT_EQ(BinaryFormatter::FromBytes<Tree>(BinaryFormatter::ToBytes(empty)), empty);
}

TEST(BinaryFormat, ReadingAnotherTypeFails) {
  const auto bytes = BinaryFormatter::ToBytes(SampleTree());
  EXPECT_THROW(BinaryFormatter::FromBytes<Leaf>(bytes), SerializationError);
  EXPECT_THROW(BinaryFormatter::FromBytes<std::vector<Leaf>>(bytes), SerializationError);
}

TEST(BinaryFormat, EveryTruncationFails) {
  const auto bytes = BinaryFormatter::ToBytes(SampleTree());
  // Runs from no bytes at all to one byte short of the full length, so the complete input, which
  // is valid, is left out.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_THROW(BinaryFormatter::FromBytes<Tree>(std::span(bytes).first(length)), SerializationError)
        << "length " << length;
  }
}

TEST(BinaryFormat, EverySingleBitFlipFails) {
  const auto bytes = BinaryFormatter::ToBytes(SampleTree());
  for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    auto damaged = bytes;
    // Bit 13, for example, is bit 5 of byte 1: 13 / 8 = 1, 13 % 8 = 5, mask 0x20. Each round
    // damages a fresh copy, so exactly one bit is wrong.
    damaged[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    EXPECT_THROW(BinaryFormatter::FromBytes<Tree>(damaged), SerializationError) << "bit " << bit;
  }
}

TEST(BinaryFormat, RandomBytesFail) {
  Random rnd(42);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> noise(static_cast<std::size_t>(rnd.Next(300)));
    for (auto& b : noise) b = static_cast<uint8_t>(rnd.Next(256));
    // Even rounds with room for it start with the letters ZOLB, the others stay pure noise. The
    // fixed seed gives the same inputs in every run.
    if (round % 2 == 0 && noise.size() >= 4) std::copy_n("ZOLB", 4, noise.begin());
    EXPECT_THROW(BinaryFormatter::FromBytes<Tree>(noise), SerializationError);
  }
}

// The payload parser is fed directly, past the checksum, as the fuzzer does: counts and lengths
// that the input cannot hold must fail before anything is allocated for them.
TEST(BinaryFormat, CountsLargerThanTheInputFailWithoutAllocating) {
  const std::vector<std::vector<uint8_t>> payloads = {
      // list of 2^62 elements
      {uint8_t(BinaryTag::List), 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x40},
      // string of 2^35 bytes
      {uint8_t(BinaryTag::String), 0x80, 0x80, 0x80, 0x80, 0x01, 'a'},
      // varint that never ends
      {uint8_t(BinaryTag::List), 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
  };
  for (const auto& payload : payloads) {
    // Every payload is read as both types, so the one whose tag does not fit must be refused as
    // well.
    EXPECT_THROW(BinaryFormatter::ReadPayload<std::vector<int32_t>>(payload), SerializationError);
    EXPECT_THROW(BinaryFormatter::ReadPayload<std::string>(payload), SerializationError);
  }
}

TEST(BinaryFormat, StreamReadsOneFrameAndStopsAfterIt) {
  std::stringstream stream;
  stream << "xy";
  const Tree first = SampleTree();
  Tree second;
  second.numbers = {5};
  BinaryFormatter::Serialize(stream, first);
  BinaryFormatter::Serialize(stream, second);
  stream << "tail";

  // Skips the two letters in front: a frame may start anywhere in a stream, as long as the read
  // position stands at its beginning.
  stream.seekg(2);
  EXPECT_EQ(BinaryFormatter::Deserialize<Tree>(stream), first);
  EXPECT_EQ(BinaryFormatter::Deserialize<Tree>(stream), second);
  std::string rest;
  stream >> rest;
  // Finding the tail whole shows that reading a frame takes no byte beyond its end.
  EXPECT_EQ(rest, "tail");
}

TEST(BinaryFormat, StreamWithFalseLengthFailsAtItsEnd) {
  auto bytes = BinaryFormatter::ToBytes(SampleTree());
  bytes[6] = 0x00;  // claim a payload of 0x3F000000 + n bytes (under the 64 MiB limit)
  bytes[9] = 0x03;
  std::stringstream stream(std::string(bytes.begin(), bytes.end()));
  EXPECT_THROW(BinaryFormatter::Deserialize<Tree>(stream), SerializationError);

  // An empty stream is an error too, not an empty tree.
  std::stringstream empty;
  EXPECT_THROW(BinaryFormatter::Deserialize<Tree>(empty), SerializationError);
}

TEST(BinaryFormat, ChecksumIsCrc32) {
  const std::string check = "123456789";
  // 0xCBF43926 is the usual check value of CRC-32 for these nine digits.
  EXPECT_EQ(Crc32(std::span(reinterpret_cast<const uint8_t*>(check.data()), check.size())), 0xCBF43926u);
  const std::string longer = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(Crc32(std::span(reinterpret_cast<const uint8_t*>(longer.data()), longer.size())), 0x414FA339u);
}

TEST(IOUtils, TextRoundTripAndAbsentObject) {
  const Tree tree = SampleTree();
  EXPECT_EQ(IOUtils::DeserializeFromString<Tree>(IOUtils::SerializeToString(tree)), tree);
  // An absent object has a serialised form of its own and comes back as nullopt, without an
  // exception.
  EXPECT_EQ(IOUtils::Deserialize<Tree>(IOUtils::Serialize(std::optional<Tree>())), std::nullopt);
  // Base64 alone reports bad text as std::invalid_argument, as the last test shows; here it must
  // arrive as a SerializationError.
  EXPECT_THROW(IOUtils::DeserializeFromString<Tree>("not base64!"), SerializationError);
  EXPECT_THROW(IOUtils::Deserialize<Leaf>(IOUtils::Serialize(tree)), SerializationError);
}

TEST(IOUtils, CloneIsAnEqualIndependentCopy) {
  Tree tree = SampleTree();
  Tree copy = IOUtils::Clone(tree);
  EXPECT_EQ(copy, tree);
  // A change deep in the copy shows whether the two trees share their leaves.
  copy.leaves[0].number = 99;
  EXPECT_EQ(tree.leaves[0].number, 1);
}

TEST(Base64, KnownVectorsAndInvalidText) {
  // One, two and three bytes in the last group give two, one and no padding signs; the bytes 0xFF
  // 0xFE bring in the slash of the alphabet.
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
  for (const auto& [plain, encoded] : vectors) {
    const std::vector<uint8_t> bytes(plain.begin(), plain.end());
    EXPECT_EQ(Base64::Encode(bytes), encoded);
    EXPECT_EQ(Base64::Decode(encoded), bytes);
  }
  // In turn: a length that is no multiple of four, a letter after padding, a single letter that
  // cannot hold a byte, a sign outside the alphabet, and padding at the front.
  for (const std::string bad : {"Zg=", "Zg=a", "Z===", "Zm9v!A==", "=AAA"}) {
    EXPECT_THROW(Base64::Decode(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace zolb::core
