/*
 * Computes SHA-256 over bytes that come in pieces of any length. add() fills the pending block
 * first, passes whole 64-byte blocks straight from the caller's memory to compress() and keeps the
 * rest for the next call. compress() uses the processor's instructions or the portable code, and
 * both leave state_ in the same order, a to h. hex() pads through add() itself, so it changes the
 * state and must come last, once for each object.
 */
#include "file/sha256.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define TILIVAKKA_SHA_INSTRUCTIONS 1
#endif

namespace tilivakka {

namespace {

constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// bits must be 1 to 31: at 0 or 32 one of the shifts would be by 32, which is undefined for a
// 32-bit value.
constexpr std::uint32_t rotateRight(std::uint32_t value, int bits) {
  return (value >> bits) | (value << (32 - bits));
}

void compressPortable(std::array<std::uint32_t, 8>& state, const unsigned char* block) {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    w[i] = static_cast<std::uint32_t>(block[4 * i]) << 24 |
           static_cast<std::uint32_t>(block[4 * i + 1]) << 16 |
           static_cast<std::uint32_t>(block[4 * i + 2]) << 8 |
           static_cast<std::uint32_t>(block[4 * i + 3]);
  }
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 =
        rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 =
        rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t s1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
    const std::uint32_t choice = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + s1 + choice + kRound[i] + w[i];
    const std::uint32_t s0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = s0 + majority;
    // Moved from h upwards so that each value is read before it is overwritten: e needs the old d,
    // and a comes last.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

#ifdef TILIVAKKA_SHA_INSTRUCTIONS

// The SHA flag is in leaf 7, those of SSSE3 and SSE4.1 in leaf 1. All three are required because
// compressWithInstructions also shuffles bytes and blends; a processor without leaf 7 gives false.
bool processorHasShaInstructions() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  const bool sha = (ebx & (1u << 29)) != 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const bool ssse3 = (ecx & (1u << 9)) != 0;
  const bool sse41 = (ecx & (1u << 19)) != 0;
  return sha && ssse3 && sse41;
}

// Four rounds at a time: the state as the instructions keep it, ABEF and CDGH, and the message
// schedule four words a vector.
__attribute__((target("sha,sse4.1,ssse3"))) void compressWithInstructions(
    std::array<std::uint32_t, 8>& state, const unsigned char* data, std::size_t count) {
  // Reverses the bytes within each 32-bit word, since the message words are big-endian and the
  // loads little-endian.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i dcba =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
  __m128i hgfe =
      _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
  __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);
  __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xF0);
  for (; count > 0; --count, data += 64) {
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    __m128i words[4];
    for (int i = 0; i < 4; ++i) {
      words[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)),
                                  byteSwap);
    }
    for (int group = 0; group < 16; ++group) {
      if (group >= 4) {
        // words is a ring of the last sixteen schedule words. In group 4, words[0] holds w[0] to
        // w[3], the shifted pair supplies w[9] to w[12], and the result, w[16] to w[19],
        // overwrites words[0].
        __m128i next = _mm_sha256msg1_epu32(words[group % 4], words[(group + 1) % 4]);
        next =
            _mm_add_epi32(next, _mm_alignr_epi8(words[(group + 3) % 4], words[(group + 2) % 4], 4));
        words[group % 4] = _mm_sha256msg2_epu32(next, words[(group + 3) % 4]);
      }
      __m128i message = _mm_add_epi32(
          words[group % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[4 * group])));
      // Each call does two rounds with the two low words of message and returns the new ABEF,
      // while the old ABEF serves as the new CDGH. The variables thus swap roles and are back in
      // their own after the second call, for which the shuffle brings the two high words down.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
      message = _mm_shuffle_epi32(message, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  // Undoes the opening shuffles, so that state is again a to h in memory, as compressPortable and
  // hex() read it.
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

#endif

}  // namespace

Sha256::Sha256(Sha256Engine engine)
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {
#ifdef TILIVAKKA_SHA_INSTRUCTIONS
  static const bool available = processorHasShaInstructions();
  instructions_ = engine == Sha256Engine::Fastest && available;
#else
  (void)engine;
#endif
}

void Sha256::compress(const unsigned char* blocks, std::size_t count) {
#ifdef TILIVAKKA_SHA_INSTRUCTIONS
  // Set only when the processor has the instructions; without them this call would end the program
  // with an illegal instruction.
  if (instructions_) {
    compressWithInstructions(state_, blocks, count);
    return;
  }
#endif
  for (std::size_t i = 0; i < count; ++i) compressPortable(state_, blocks + 64 * i);
}

void Sha256::add(std::string_view bytes) {
  totalBytes_ += bytes.size();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  if (pendingSize_ > 0) {
    // With 60 bytes pending and 10 added, 4 complete the block, which is compressed, and the other
    // 6 become the new pending bytes.
    const std::size_t take = std::min(left, pending_.size() - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, in, take);
    pendingSize_ += take;
    in += take;
    left -= take;
    if (pendingSize_ < pending_.size()) return;
    compress(pending_.data(), 1);
    pendingSize_ = 0;
  }
  const std::size_t blocks = left / 64;
  if (blocks > 0) compress(in, blocks);
  in += blocks * 64;
  left -= blocks * 64;
  std::memcpy(pending_.data(), in, left);
  pendingSize_ = left;
}

std::string Sha256::hex() {
  // Taken before the padding, which add() counts into totalBytes_ too.
  const std::uint64_t bits = totalBytes_ * 8;
  const unsigned char one = 0x80;
  add({reinterpret_cast<const char*>(&one), 1});
  // Zeros run until 8 bytes are left in the block for the length. After a 3-byte message the 0x80
  // makes 4 and 52 zeros follow; after 60 bytes it makes 61, so 3 zeros fill that block and 56
  // more begin another.
  const unsigned char zero = 0;
  while (pendingSize_ != 56) add({reinterpret_cast<const char*>(&zero), 1});
  unsigned char length[8];
  for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  add({reinterpret_cast<const char*>(length), 8});
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (const std::uint32_t word : state_) {
    for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kDigits[(word >> shift) & 0xf]);
  }
  return out;
}

std::string sha256Hex(std::string_view bytes) {
  Sha256 sum;
  sum.add(bytes);
  return sum.hex();
}

}  // namespace tilivakka
