#include "wizard/pages/component_rules.h"

#include <algorithm>

#include "base/text.h"

namespace kw {

std::vector<size_t> RowsToUntick(std::span<const ComponentMode> rows, size_t ticked) {
    using enum ComponentMode;
    std::vector<size_t> losers;
    for (size_t row = 0; row < rows.size(); ++row) {
        const bool clash = rows[row] == Exclusive || rows[ticked] == Exclusive ||
                           (rows[row] == OneInstall && rows[ticked] == OneInstall);
        if (clash && row != ticked) losers.push_back(row);
    }
    return losers;
}

std::string TotalSizeText(std::span<const std::string> sizes) {
    long long total = 0;
    for (const std::string& text : sizes) {
        if (ToInt(text) == 0) return {};
        total += ToInt(text);
    }
    return std::to_string(total);
}

ColumnWidths FitComponentColumns(int listWidth, const ColumnWidths& headings, const ColumnWidths& texts) {
    const int name = std::max(texts[0], headings[0]);
    int language = std::max(texts[1], headings[1]);
    int size = std::max(texts[2], headings[2]);
    while (listWidth - language - size < name && (language > headings[1] || size > headings[2])) {
        if (language > headings[1]) --language;
        if (size > headings[2]) --size;
    }
    return {std::max(listWidth - language - size, 0), language, size};
}

}  // namespace kw
