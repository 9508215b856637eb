#include "common/credentials/scrambler.h"

#include <sys/timeb.h>

#include <bit>
#include <cstring>
#include <optional>

#include "base/text.h"
#include "common/credentials/base64.h"
#include "common/credentials/des.h"
#include "deployment_keys.h"

// A scrambled text is "1%" and the Base64 form of this inner text, encrypted as UTF-16 with its terminator:
//
//     pad, filler of "%", checksum, "%", pad, "%", Base64 of the plain text as UTF-16 with its terminator
//
// The pads make equal passwords look different, and the filler makes short ones look equally long.

namespace kw {
namespace {

constexpr std::string_view kVersionPrefix = "1%";
constexpr size_t kPadLength = 8;

std::string BytesOf(std::wstring_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)};
}

std::string TerminatedBytesOf(const std::wstring& text) {
    return BytesOf({text.c_str(), text.size() + 1});
}

/// The reverse of `TerminatedBytesOf`; nothing unless the bytes are one text and its terminator.
std::optional<std::wstring> TerminatedTextOf(std::string_view bytes) {
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    if (text.empty() || bytes.size() % sizeof(wchar_t) != 0) return {};
    std::memcpy(text.data(), bytes.data(), bytes.size());
    if (text.find(L'\0') != text.size() - 1) return {};
    text.pop_back();
    return text;
}

uint64_t WithOddParity(uint64_t key) {
    for (int shift = 0; shift < 64; shift += 8) {
        if (std::popcount(static_cast<uint8_t>(key >> shift)) % 2 == 0) key ^= uint64_t{1} << shift;
    }
    return key;
}

std::string LastBlock(const std::string& blocks) {
    return blocks.empty() ? std::string(kDesBlockSize, '\0') : blocks.substr(blocks.size() - kDesBlockSize);
}

uint64_t DeriveDesKey(std::string_view keyString) {
    const std::string chained = DesCbcEncrypt(keyString, WithOddParity(ToDesBlock(keyString)), KW_KEY_CHAIN);
    return WithOddParity(ToDesBlock(LastBlock(chained)));
}

std::string DesCbcMac(std::string_view bytes, std::string_view keyString) {
    return LastBlock(DesCbcEncrypt(bytes, DeriveDesKey(keyString), 0));
}

/// The tail is one byte that says how much of the last block is used.
std::string DesCbcEncryptWithTail(std::string_view bytes, std::string_view keyString) {
    return DesCbcEncrypt(bytes, DeriveDesKey(keyString), 0) + static_cast<char>(bytes.size() % kDesBlockSize);
}

std::optional<std::string> DesCbcDecryptWithTail(std::string_view bytes, std::string_view keyString) {
    if (bytes.size() <= kDesBlockSize || bytes.size() % kDesBlockSize != 1) return {};
    const size_t tail = static_cast<unsigned char>(bytes.back());
    if (tail >= kDesBlockSize) return {};
    std::string plain = DesCbcDecrypt(bytes.substr(0, bytes.size() - 1), DeriveDesKey(keyString), 0);
    if (tail != 0) plain.resize(plain.size() - kDesBlockSize + tail);
    return plain;
}

std::string NextPad() {
    static uint32_t counter = 0;
    ++counter;
    _timeb now;
    _ftime(&now);
    return Format("%08x",
                  static_cast<uint32_t>(now.time) * 0x456789ABu + now.millitm * 0x6789ABCDu + counter * 0x23456789u);
}

bool IsPad(std::string_view text) {
    return text.size() == kPadLength && text.find_first_not_of("0123456789abcdef") == kNotFound;
}

std::string ScrambleCore(const std::wstring& plain) {
    constexpr size_t kShortestTail = 25;
    const std::string check = Base64Encode(DesCbcMac(BytesOf(plain), KW_CHECK_KEY));
    const std::string body = plain.empty() ? "" : Base64Encode(TerminatedBytesOf(plain));
    std::string inner = NextPad();
    inner.append(body.size() < kShortestTail ? kShortestTail - body.size() : 1, '%');
    inner += check + '%' + NextPad() + '%' + body;
    return std::string(kVersionPrefix) +
           Base64Encode(DesCbcEncryptWithTail(TerminatedBytesOf(ToWide(inner)), KW_CIPHER_KEY));
}

std::optional<std::string> DecryptInnerText(std::string_view scrambled) {
    if (!scrambled.starts_with(kVersionPrefix)) return {};
    const auto cipher = Base64Decode(scrambled.substr(kVersionPrefix.size()));
    const auto bytes = cipher ? DesCbcDecryptWithTail(*cipher, KW_CIPHER_KEY) : std::nullopt;
    const auto inner = bytes ? TerminatedTextOf(*bytes) : std::nullopt;
    if (!inner) return {};
    return ToAnsi(*inner);
}

std::optional<std::wstring> UnscrambleCore(std::string_view scrambled) {
    const auto inner = DecryptInnerText(scrambled);
    if (!inner) return {};

    // The checksum does not cover the pads, so only their form shows damage there.
    const std::vector<std::string> parts = SplitString(*inner, '%');
    if (parts.size() < 3 || parts.size() > 4 || !IsPad(parts[0]) || !IsPad(parts[2])) return {};

    std::optional<std::wstring> plain = L"";
    if (parts.size() == 4) plain = TerminatedTextOf(Base64Decode(parts[3]).value_or(""));
    const auto check = Base64Decode(parts[1]);
    if (!plain || !check || check->size() > kDesBlockSize + 2) return {};
    if (!check->starts_with(DesCbcMac(BytesOf(*plain), KW_CHECK_KEY))) return {};
    return plain;
}

}  // namespace

HRESULT ScrambleText(std::string_view plain, std::string& scrambled) {
    scrambled = ScrambleCore(ToWide(plain));
    return S_OK;
}

HRESULT UnscrambleText(std::string_view scrambled, std::string& plain) {
    const auto wide = UnscrambleCore(scrambled);
    plain = wide ? ToAnsi(*wide) : "";
    return wide ? S_OK : E_INVALIDARG;
}

}  // namespace kw
