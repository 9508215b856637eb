#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "wizard/controls/item_lists.h"

namespace kw {

/// The rows that must lose their tick when the user ticks `ticked`.
std::vector<size_t> RowsToUntick(std::span<const ComponentMode> rows, size_t ticked);

/// The sum of the `DiskSize` values; empty when one of them is missing, which a size of 0 is too.
std::string TotalSizeText(std::span<const std::string> sizes);

using ColumnWidths = std::array<int, 3>;

/// Language and size get what their texts need, and give way down to their headings when the name lacks room. The
/// name gets what is left.
ColumnWidths FitComponentColumns(int listWidth, const ColumnWidths& headings, const ColumnWidths& texts);

}  // namespace kw
