#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

using CsvRow = std::vector<std::string>;

/// At most 100 fields, without the blanks before them and their quotes; nothing when a quote is left open.
std::optional<CsvRow> SplitCsvLine(std::string_view line);

/// The fields joined by commas. One that holds a comma or a double quote is put in quotes, its quotes doubled, as
/// `SplitCsvLine` and other CSV readers expect; the others stay as they are.
std::string JoinCsvLine(std::span<const std::string> fields);

/// The trimmed fields of each line that is neither empty nor a "#" comment. Nothing when a line has an open quote or
/// fewer than `columns` fields.
std::optional<std::vector<CsvRow>> ParseCsvTable(std::string_view text, size_t columns);

}  // namespace kw
