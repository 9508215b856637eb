// The DES block cipher (FIPS 46) in CBC mode (FIPS 81). Blocks and keys are their 8 bytes, first byte highest.
// It is our own because the oldest systems we run on have no cryptographic provider with DES.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

inline constexpr size_t kDesBlockSize = 8;

/// The first 8 bytes as a block, padded with zeros.
uint64_t ToDesBlock(std::string_view bytes);

/// The input is padded with zeros to whole blocks.
std::string DesCbcEncrypt(std::string_view bytes, uint64_t key, uint64_t chain);
std::string DesCbcDecrypt(std::string_view bytes, uint64_t key, uint64_t chain);

}  // namespace kw
