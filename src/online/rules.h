// The rules a run was played under, as the score server names them: per game, a short
// fingerprint of the game's letter, a revision number bumped by hand and its shipped demo (which
// changes whenever the game plays differently). A run is sent with the fingerprint of the build
// that kept it, so a server of other rules refuses it with a line asking to update rather than
// misjudging it.
//
// The fingerprint is BLAKE2b with an 8-byte digest (the server's libsodium generic hash), written
// out here so the browser build needs no library for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace online {

// Bump a game's number when its behaviour changes in a way its demo does not show. The server
// keeps the same table (server/rules.cpp); a test holds the two together.
// clang-format off
inline constexpr int kRulesRevision[26] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// clang-format on

namespace blake2b {

inline uint64_t Rotr(uint64_t x, int n) {
  return (x >> n) | (x << (64 - n));
}

inline constexpr uint64_t kIv[8] = {0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL,
                                    0xa54ff53a5f1d36f1ULL, 0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL,
                                    0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL};

// clang-format off
inline constexpr uint8_t kSigma[12][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4}, {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13}, {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11}, {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5}, {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3}};
// clang-format on

// One 128-byte block into the state; `last` marks the final one.
inline void Compress(uint64_t h[8], const uint8_t block[128], uint64_t counter, bool last) {
  uint64_t m[16], v[16];
  for (int i = 0; i < 16; i++) {
    m[i] = 0;
    for (int b = 7; b >= 0; b--) m[i] = (m[i] << 8) | block[i * 8 + b];
  }
  for (int i = 0; i < 8; i++) {
    v[i] = h[i];
    v[i + 8] = kIv[i];
  }
  v[12] ^= counter;
  if (last) v[14] = ~v[14];
  const auto g = [&](int a, int b, int c, int d, uint64_t x, uint64_t y) {
    v[a] = v[a] + v[b] + x;
    v[d] = Rotr(v[d] ^ v[a], 32);
    v[c] = v[c] + v[d];
    v[b] = Rotr(v[b] ^ v[c], 24);
    v[a] = v[a] + v[b] + y;
    v[d] = Rotr(v[d] ^ v[a], 16);
    v[c] = v[c] + v[d];
    v[b] = Rotr(v[b] ^ v[c], 63);
  };
  for (const auto& s : kSigma) {
    g(0, 4, 8, 12, m[s[0]], m[s[1]]);
    g(1, 5, 9, 13, m[s[2]], m[s[3]]);
    g(2, 6, 10, 14, m[s[4]], m[s[5]]);
    g(3, 7, 11, 15, m[s[6]], m[s[7]]);
    g(0, 5, 10, 15, m[s[8]], m[s[9]]);
    g(1, 6, 11, 12, m[s[10]], m[s[11]]);
    g(2, 7, 8, 13, m[s[12]], m[s[13]]);
    g(3, 4, 9, 14, m[s[14]], m[s[15]]);
  }
  for (int i = 0; i < 8; i++) h[i] ^= v[i] ^ v[i + 8];
}

// The unkeyed digest of `data`, `bytes` long (1..64), in lowercase hex.
inline std::string Hex(const std::string& data, size_t bytes) {
  if (bytes < 1 || bytes > 64) return "";
  uint64_t h[8];
  for (int i = 0; i < 8; i++) h[i] = kIv[i];
  h[0] ^= 0x01010000ULL ^ bytes;
  const auto* p = reinterpret_cast<const uint8_t*>(data.data());
  size_t left = data.size();
  uint64_t counter = 0;
  uint8_t block[128];
  // Every full block but the last goes now; the last (full or not, even empty) is flagged.
  while (left > 128) {
    counter += 128;
    Compress(h, p, counter, false);
    p += 128;
    left -= 128;
  }
  for (size_t i = 0; i < 128; i++) block[i] = i < left ? p[i] : 0;
  counter += left;
  Compress(h, block, counter, true);
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < bytes; i++) {
    const uint8_t b = static_cast<uint8_t>(h[i / 8] >> (8 * (i % 8)));
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

}  // namespace blake2b

// The fingerprint of game `game` (1..26) given its demo file's bytes ("" when it has none that
// reads as a run).
inline std::string RulesFingerprint(int game, const std::string& demo) {
  if (game < 1 || game > 26) return "";
  const std::string letter(1, static_cast<char>('A' + game - 1));
  return blake2b::Hex(
      "zandrolux rules\n" + letter + "\n" + std::to_string(kRulesRevision[game - 1]) + "\n" + demo, 8);
}

}  // namespace online
