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

/// The fields joined by commas. One that holds a comma, a double quote or a line break is put in quotes, its quotes
/// doubled, as CSV readers expect, so that the line stays one record; the others stay as they are.
std::string JoinCsvLine(std::span<const std::string> fields);

/// The trimmed fields of each line that is neither empty nor a "#" comment. Nothing when a line has an open quote or
/// fewer than `columns` fields.
std::optional<std::vector<CsvRow>> ParseCsvTable(std::string_view text, size_t columns);

}  // namespace kw
