// Narrow text in the ANSI code page. In Shift-JIS the second byte of a character can be `\`, `|`, `@`, `[` or a
// letter, so everything here steps by characters. Positions and lengths are in bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

inline constexpr size_t kNotFound = std::string_view::npos;

/// The length, 1 or 2, of the character at `position`. A lead byte that no trail byte follows stands alone.
size_t CharLength(std::string_view text, size_t position);

/// The first occurrence of `what` at or after `from`, which must be the start of a character.
size_t Find(std::string_view text, std::string_view what, size_t from = 0);
size_t FindLast(std::string_view text, std::string_view what);
/// The first or last occurrence of any of the single-byte `characters`.
size_t FindAnyOf(std::string_view text, std::string_view characters, size_t from = 0);
size_t FindLastOf(std::string_view text, std::string_view characters);
bool Contains(std::string_view text, std::string_view what);
bool EndsWith(std::string_view text, std::string_view ending);

/// Double-byte characters and the length stay as they are.
std::string ToUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
/// True when `name` is not empty and is in the list.
bool ListContainsNoCase(std::span<const std::string> list, std::string_view name);
/// True for the flag value "ON" in any letter case.
bool IsOn(std::string_view value);

std::string Trim(std::string_view text);
/// True when the text holds nothing but what `Trim` removes and the code page's full-width blanks.
bool IsBlankText(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
/// The longest start of `text` that has at most `bytes` bytes and ends with a whole character.
std::string Truncate(std::string_view text, size_t bytes);

/// Every piece between the separators as it stands, empty ones too.
std::vector<std::string> SplitExactly(std::string_view text, char separator);
/// The pieces between the separators, trimmed, without the empty ones.
std::vector<std::string> SplitString(std::string_view text, char separator);
/// The lines without their LF or CR LF. The last line needs no line end.
std::vector<std::string> SplitLines(std::string_view text);
std::string Join(std::span<const std::string> pieces, std::string_view separator);

/// True when the first occurrence of `item` in the comma-separated list is a whole entry. Blanks are not skipped.
bool ListContainsItem(std::string_view commaList, std::string_view item);

/// One pass from left to right: inserted text is not searched again.
[[nodiscard]] std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);

/// Fills a text that came from a file or a resource: the first "%s" takes the argument, "%%" gives "%", and
/// everything else stays as it is.
std::string Substitute(std::string_view pattern, std::string_view argument);

/// printf into a string, for formats that are literals of the program.
[[gnu::format(gnu_printf, 1, 2)]] std::string Format(const char* format, ...);

/// The leading decimal number, 0 when there is none. One that is too large gives the largest int.
int ToInt(std::string_view text);
/// The leading hexadecimal number, 0 when there is none.
unsigned long ParseHex(std::string_view text);

std::wstring ToWide(std::string_view text);
std::string ToAnsi(std::wstring_view text);
/// Nothing when the ANSI code page lacks a character of the text, which `ToAnsi` would replace.
std::optional<std::string> ToAnsiExactly(std::wstring_view text);

/// Whether a file's bytes are text in the ANSI code page: no UTF-8 or UTF-16 byte-order mark, and no byte or pair of
/// bytes that the code page gives no character. A file saved in another encoding reads there as other characters, and
/// in Shift-JIS as pairs that swallow the `]` or `$` behind them. Where each byte is a character of its own, as in
/// code page 1252, a file whose bytes above 127 all form UTF-8 sequences is taken for UTF-8 too.
bool IsAnsiFileText(std::string_view bytes);

/// The text of a fixed-width field of a peer's record, which need not hold a terminator.
std::string FieldText(std::span<const char> field);
/// Fills a fixed-width field with the text and zeros. False, and nothing written, when the text and its
/// terminator do not fit.
[[nodiscard]] bool SetFieldText(std::span<char> field, std::string_view text);

/// The strings of a block in which each ends with a zero and an empty one ends the list.
std::vector<std::string> SplitMultiString(std::string_view block);

}  // namespace kw
