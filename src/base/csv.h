#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

using CsvRow = std::vector<std::string>;

/// Whether a field keeps the blanks and tabs between its text and the comma or line end behind it. Those between
/// quotes are the field's text either way.
enum class CsvBlanks { Keep, TrimAfter };

/// At most 100 fields, without the blanks before them and their quotes; nothing when a quote is left open.
std::optional<CsvRow> SplitCsvLine(std::string_view line, CsvBlanks blanks = CsvBlanks::Keep);

/// The fields joined by commas. One that holds a comma or a double quote is put in quotes, its quotes doubled, as
/// `SplitCsvLine` and other CSV readers expect; the others stay as they are.
std::string JoinCsvLine(std::span<const std::string> fields);

/// The trimmed fields of each line that is neither empty nor a "#" comment. Nothing when a line has an open quote or
/// fewer than `columns` fields.
std::optional<std::vector<CsvRow>> ParseCsvTable(std::string_view text, size_t columns);

}  // namespace kw
