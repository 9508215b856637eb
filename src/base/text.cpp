#include "base/text.h"

#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace kw {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// No ANSI code page has a trail byte below this, so white space, quotes, commas and digits are never one.
constexpr unsigned char kLowestTrailByte = 0x40;

/// True when `what` stands at `position` and ends where a character of `text` ends.
bool MatchesAt(std::string_view text, size_t position, std::string_view what) {
    if (!text.substr(position).starts_with(what)) return false;
    const size_t end = position + what.size();
    while (position < end) position += CharLength(text, position);
    return position == end;
}

/// Whether the text has a byte above 127, and each such byte belongs to a well-formed UTF-8 sequence.
bool HasOnlyUtf8Sequences(std::string_view bytes) {
    bool hasSequence = false;
    for (size_t position = 0; position < bytes.size();) {
        const auto byte = [&](size_t offset) {
            return position + offset < bytes.size() ? static_cast<unsigned char>(bytes[position + offset]) : 0;
        };
        const unsigned char lead = byte(0);
        if (lead < 0x80) {
            ++position;
            continue;
        }
        // The range of the second byte excludes overlong forms, surrogates and what lies beyond U+10FFFF.
        const auto [length, lowest, highest] = lead >= 0xC2 && lead <= 0xDF   ? std::tuple(2, 0x80, 0xBF)
                                               : lead == 0xE0                 ? std::tuple(3, 0xA0, 0xBF)
                                               : lead == 0xED                 ? std::tuple(3, 0x80, 0x9F)
                                               : lead >= 0xE1 && lead <= 0xEF ? std::tuple(3, 0x80, 0xBF)
                                               : lead == 0xF0                 ? std::tuple(4, 0x90, 0xBF)
                                               : lead >= 0xF1 && lead <= 0xF3 ? std::tuple(4, 0x80, 0xBF)
                                               : lead == 0xF4                 ? std::tuple(4, 0x80, 0x8F)
                                                                              : std::tuple(0, 0, 0);
        if (length == 0 || byte(1) < lowest || byte(1) > highest) return false;
        for (int next = 2; next < length; ++next) {
            if (byte(next) < 0x80 || byte(next) > 0xBF) return false;
        }
        position += length;
        hasSequence = true;
    }
    return hasSequence;
}

char UpperCaseOf(char c) {
    if (static_cast<unsigned char>(c) >= 0x80) {
        CharUpperBuffA(&c, 1);
        return c;
    }
    // Not left to the system, whose answer for "i" depends on the user's language.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

size_t CharLength(std::string_view text, size_t position) {
    const auto byte = static_cast<unsigned char>(text[position]);
    const bool isPair = byte >= 0x80 && position + 1 < text.size() &&
                        static_cast<unsigned char>(text[position + 1]) >= kLowestTrailByte && IsDBCSLeadByte(byte);
    return isPair ? 2 : 1;
}

size_t Find(std::string_view text, std::string_view what, size_t from) {
    if (what.empty()) return kNotFound;
    for (size_t i = from; i < text.size(); i += CharLength(text, i)) {
        if (text[i] == what.front() && MatchesAt(text, i, what)) return i;
    }
    return kNotFound;
}

size_t FindLast(std::string_view text, std::string_view what) {
    size_t last = kNotFound;
    for (size_t i = Find(text, what); i != kNotFound; i = Find(text, what, i + CharLength(text, i))) last = i;
    return last;
}

size_t FindAnyOf(std::string_view text, std::string_view characters, size_t from) {
    for (size_t i = from; i < text.size(); i += CharLength(text, i)) {
        if (characters.find(text[i]) != kNotFound) return i;
    }
    return kNotFound;
}

size_t FindLastOf(std::string_view text, std::string_view characters) {
    size_t last = kNotFound;
    for (size_t i = FindAnyOf(text, characters); i != kNotFound; i = FindAnyOf(text, characters, i + 1)) last = i;
    return last;
}

bool Contains(std::string_view text, std::string_view what) {
    return Find(text, what) != kNotFound;
}

bool EndsWith(std::string_view text, std::string_view ending) {
    return text.ends_with(ending) && FindLast(text, ending) == text.size() - ending.size();
}

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (size_t i = 0; i < text.size(); i += CharLength(text, i)) {
        if (CharLength(text, i) == 1) upper[i] = UpperCaseOf(text[i]);
    }
    return upper;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size();) {
        const size_t length = CharLength(text, i);
        if (length != CharLength(prefix, i)) return false;
        const bool same = length == 1 ? UpperCaseOf(text[i]) == UpperCaseOf(prefix[i])
                                      : text.substr(i, length) == prefix.substr(i, length);
        if (!same) return false;
        i += length;
    }
    return true;
}

bool ListContainsNoCase(std::span<const std::string> list, std::string_view name) {
    return !name.empty() && std::ranges::any_of(list, [&](const auto& entry) { return EqualsNoCase(entry, name); });
}

bool IsOn(std::string_view value) {
    return EqualsNoCase(value, "ON");
}

std::string Trim(std::string_view text) {
    return TrimLeft(TrimRight(text));
}

bool IsBlankText(std::string_view text) {
    // Found in wide characters, since a double-byte blank is spelt differently in each code page that has one.
    return ToWide(text).find_first_not_of(L" \t\r\n\v\f\u3000") == std::wstring::npos;
}

std::string TrimLeft(std::string_view text) {
    return std::string(text.substr(std::min(text.find_first_not_of(kWhiteSpace), text.size())));
}

std::string TrimRight(std::string_view text) {
    const size_t last = text.find_last_not_of(kWhiteSpace);
    return std::string(text.substr(0, last == kNotFound ? 0 : last + 1));
}

std::string Truncate(std::string_view text, size_t bytes) {
    size_t end = 0;
    while (end < text.size() && end + CharLength(text, end) <= bytes) end += CharLength(text, end);
    return std::string(text.substr(0, end));
}

std::vector<std::string> SplitExactly(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(Find(text, {&separator, 1}, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string> SplitString(std::string_view text, char separator) {
    std::vector<std::string> pieces = SplitExactly(text, separator);
    for (std::string& piece : pieces) piece = Trim(piece);
    std::erase(pieces, "");
    return pieces;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines = SplitExactly(text, '\n');
    if (lines.back().empty()) lines.pop_back();
    for (std::string& line : lines) {
        if (line.ends_with('\r')) line.pop_back();
    }
    return lines;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
    std::string joined;
    for (const std::string& piece : pieces) {
        if (&piece != pieces.data()) joined += separator;
        joined += piece;
    }
    return joined;
}

bool ListContainsItem(std::string_view commaList, std::string_view item) {
    const size_t start = Find(commaList, item);
    if (start == kNotFound) return false;
    const size_t end = start + item.size();
    return (start == 0 || commaList[start - 1] == ',') && (end == commaList.size() || commaList[end] == ',');
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
    std::string result;
    size_t done = 0;
    for (size_t i = Find(text, what); i != kNotFound; i = Find(text, what, done)) {
        result.append(text.substr(done, i - done)).append(with);
        done = i + what.size();
    }
    return result.append(text.substr(done));
}

std::string Substitute(std::string_view pattern, std::string_view argument) {
    std::string result;
    bool argumentUsed = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const std::string_view pair = pattern.substr(i, 2);
        if (pair == "%s" && !argumentUsed) {
            result += argument;
            argumentUsed = true;
            ++i;
        } else {
            result += pattern[i];
            if (pair == "%%") ++i;
        }
    }
    return result;
}

std::string Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);

    std::string text(std::max(length, 0), '\0');
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

int ToInt(std::string_view text) {
    return std::strtol(std::string(text).c_str(), nullptr, 10);
}

unsigned long ParseHex(std::string_view text) {
    return std::strtoul(std::string(text).c_str(), nullptr, 16);
}

std::wstring ToWide(std::string_view text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), size, wide.data(), size));
    return wide;
}

std::string ToAnsi(std::wstring_view text) {
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(length, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::optional<std::string> ToAnsiExactly(std::wstring_view text) {
    std::string narrow = ToAnsi(text);
    if (ToWide(narrow) != text) return {};
    return narrow;
}

bool IsAnsiFileText(std::string_view bytes) {
    for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        if (bytes.starts_with(mark)) return false;
    }
    if (bytes.empty()) return true;
    // Every byte is a character of such a code page, so only the likelihood tells: text of its own whose letters above
    // 127 all happen to pair up as UTF-8 is rare.
    CPINFO codePage{};
    if (GetCPInfo(CP_ACP, &codePage) && codePage.MaxCharSize == 1 && HasOnlyUtf8Sequences(bytes)) return false;
    SetLastError(ERROR_SUCCESS);
    const int size = static_cast<int>(bytes.size());
    // A system that does not know the flag cannot tell, and the file is taken as it is.
    return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0) > 0 ||
           GetLastError() == ERROR_INVALID_FLAGS;
}

std::string FieldText(std::span<const char> field) {
    return {field.begin(), std::ranges::find(field, '\0')};
}

bool SetFieldText(std::span<char> field, std::string_view text) {
    if (text.size() >= field.size()) return false;
    std::fill(std::ranges::copy(text, field.begin()).out, field.end(), '\0');
    return true;
}

std::vector<std::string> SplitMultiString(std::string_view block) {
    std::vector<std::string> strings = SplitExactly(block, '\0');
    strings.erase(std::ranges::find(strings, ""), strings.end());
    return strings;
}

}  // namespace kw
