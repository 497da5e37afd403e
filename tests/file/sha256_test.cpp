/*
 * Compares SHA-256 digests with published values and then with each other, so that neither the
 * choice of engine nor the way the input is cut into add() calls changes the result.
 */
#include "file/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace tilivakka {
namespace {

TEST(Sha256, GivesTheStandardsTestVectors) {
  const struct {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block's padding.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sha256Hex(c.bytes), c.digest) << c.bytes.size() << " bytes";
    // The portable code too, where the processor's instructions do the sum above.
    Sha256 portable(Sha256Engine::Portable);
    portable.add(c.bytes);
    EXPECT_EQ(portable.hex(), c.digest) << c.bytes.size() << " bytes, portable";
  }
}

TEST(Sha256, GivesTheSameDigestWhateverTheBytesArriveIn) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(i * 7));
  const std::string whole = sha256Hex(bytes);
  // Sizes below, at and above the 64-byte block; 300 bytes make four blocks and 44 bytes over. Of
  // these sizes only 64 is even, so it alone runs on the portable engine.
  for (const std::size_t part : {1u, 3u, 63u, 64u, 65u, 129u}) {
    Sha256 sum(part % 2 == 0 ? Sha256Engine::Portable : Sha256Engine::Fastest);
    for (std::size_t at = 0; at < bytes.size(); at += part) {
      // substr() stops at the end, so the last part may be shorter.
      sum.add(std::string_view(bytes).substr(at, part));
    }
    EXPECT_EQ(sum.hex(), whole) << "parts of " << part;
  }
}

}  // namespace
}  // namespace tilivakka
