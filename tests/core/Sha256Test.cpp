/*
 * Compares the SHA-256 and HMAC-SHA-256 code with published results, then checks the parts built
 * around it. Digests are turned into lower-case hex, so that they can be compared with the
 * expected texts and read in a failure message. The rank proof is checked last, because it is an
 * HMAC over a short text made from the report.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/RankProof.h"
#include "core/Sha256.h"

namespace zolb::core {
namespace {

std::string Hex(const Digest256& digest) { return ToHex(digest.data(), digest.size()); }

// FIPS 180-4 examples, and lengths around the 55/56/64-byte padding edges of one block.
TEST(Sha256, MatchesTheStandardVectors) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // The label is the length, not the message, which has up to a million characters.
  for (const Case& c : cases) EXPECT_EQ(Hex(Sha256::Of(c.message)), c.digest) << c.message.size() << " bytes";
}

TEST(Sha256, GivesTheSameDigestWhateverTheMessageIsCutInto) {
  const std::string message(300, 'x');
  // The pieces are smaller than, equal to and larger than the 64-byte block. As 300 = 4 * 64 + 44,
  // a partly filled block is always left for Finish.
  for (size_t cut : {1u, 7u, 63u, 64u, 65u, 200u}) {
    Sha256 hash;
    // substr shortens the last piece: a cut of 200 gives pieces of 200 and 100 bytes.
    for (size_t at = 0; at < message.size(); at += cut) hash.Update(std::string_view(message).substr(at, cut));
    EXPECT_EQ(hash.Finish(), Sha256::Of(message)) << cut;
  }
}

// RFC 4231 test cases 1, 2, 4, 6 and 7 (keys shorter than, equal to and longer than a block).
TEST(HmacSha256, MatchesTheStandardVectors) {
  struct Case {
    std::string key, message;
    const char* mac;
  };
  std::string key4;
  // Builds the 25 key bytes 0x01 to 0x19.
  for (int i = 1; i <= 25; ++i) key4 += static_cast<char>(i);
  const Case cases[] = {
      {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {key4, std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {std::string(131, '\xaa'),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
       "hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(HmacSha256(c.key.data(), c.key.size(), c.message)), c.mac) << c.key.size();
}

TEST(Hex, ReadsBackWhatItWritesAndRefusesOtherTexts) {
  const uint8_t bytes[] = {0x00, 0x7f, 0xab, 0xff};
  EXPECT_EQ(ToHex(bytes, 4), "007fabff");
  uint8_t back[4] = {};
  // Digits in upper and lower case are read alike.
  ASSERT_TRUE(FromHex("007FabfF", back, 4));
  EXPECT_TRUE(EqualInConstantTime(bytes, back, 4));
  // In turn: one byte too few, one too many, a letter that is no hex digit, and a space in place
  // of a digit. The length has to fit the buffer exactly.
  for (const char* bad : {"007fab", "007fabff00", "007fabfg", "007fab f"}) EXPECT_FALSE(FromHex(bad, back, 4)) << bad;
  back[3] ^= 1;
  EXPECT_FALSE(EqualInConstantTime(bytes, back, 4));
}

TEST(RankProof, CoversEveryFieldOfTheReport) {
  RankKey key{};
  key[0] = 1;
  const Digest256 proof = RankReportProof(key, 7, 35, 2);
  // Fixes the text under the HMAC: the name, a constant 3 and the three values in decimal,
  // separated by newlines with none at the end. Changing the order or a separator changes the
  // proof, so whoever makes a proof and whoever compares it must agree on this text.
  EXPECT_EQ(proof, HmacSha256(key.data(), key.size(), "rummy-score\n3\n7\n35\n2"));
  EXPECT_NE(proof, RankReportProof(key, 7, 36, 2));
  EXPECT_NE(proof, RankReportProof(key, 8, 35, 2));
  EXPECT_NE(proof, RankReportProof(key, 7, 35, 3));
  RankKey other = key;
  // The byte at index 31 differs while the first stays 1, so the proof has to depend on more than
  // the start of the key.
  other[31] = 1;
  EXPECT_NE(proof, RankReportProof(other, 7, 35, 2));
}

}  // namespace
}  // namespace zolb::core
