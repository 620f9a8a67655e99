// Looking at eight bytes at once: the readers of the program's text files
// find line ends and separators this way.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace rvx {

inline constexpr std::uint64_t kEachByte = 0x0101010101010101u;
inline constexpr std::uint64_t kHighBits = 0x80 * kEachByte;

// Eight bytes as one number, the first in the lowest byte.
inline std::uint64_t Load8(const char* p) {
  std::uint64_t bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
  return bytes;
}

// Two bytes as one number, the first in the lowest byte.
inline std::uint16_t Load2(const char* p) {
  std::uint16_t bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap16(bytes);
  return bytes;
}

// Four bytes as one number, the first in the lowest byte.
inline std::uint32_t Load4(const char* p) {
  std::uint32_t bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
  return bytes;
}

// The high bit of each byte of `bytes` that is 0, and no other bit.
constexpr std::uint64_t ZeroBytes(std::uint64_t bytes) {
  return ~(((bytes & ~kHighBits) + ~kHighBits) | bytes | ~kHighBits);
}

// The high bit of each byte among the eight at `p` that is `c`.
inline std::uint64_t BytesEqualTo(const char* p, char c) {
  return ZeroBytes(Load8(p) ^ (static_cast<unsigned char>(c) * kEachByte));
}

}  // namespace rvx
