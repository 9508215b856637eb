#include "base/csv.h"

#include <algorithm>

#include "base/text.h"

namespace kw {
namespace {

constexpr size_t kMostFields = 100;

/// Takes the field at `position` and moves to the comma or the end behind it.
std::optional<std::string> TakeField(std::string_view line, size_t& position, CsvBlanks blanks) {
    std::string field;
    position = std::min(line.find_first_not_of(" \t", position), line.size());
    // One turn for each stretch between quotes; where two stretches touch, the text has a quote.
    for (bool first = true; line.substr(position).starts_with('"'); first = false) {
        const size_t closing = Find(line, "\"", position + 1);
        if (closing == kNotFound) return {};
        field.append(first ? "" : "\"").append(line.substr(position + 1, closing - position - 1));
        position = closing + 1;
    }
    const size_t end = std::min(Find(line, ",", position), line.size());
    const std::string_view rest = line.substr(position, end - position);
    field += blanks == CsvBlanks::TrimAfter ? TrimRight(rest) : std::string(rest);
    position = end;
    return field;
}

}  // namespace

std::optional<CsvRow> SplitCsvLine(std::string_view line, CsvBlanks blanks) {
    CsvRow fields;
    for (size_t position = 0; !line.empty() && position <= line.size() && fields.size() < kMostFields; ++position) {
        auto field = TakeField(line, position, blanks);
        if (!field) return {};
        fields.push_back(std::move(*field));
    }
    return fields;
}

std::string JoinCsvLine(std::span<const std::string> fields) {
    std::vector<std::string> quoted;
    for (const std::string& field : fields) {
        // A line break left bare would end the record, and a reader would take the rest for another one.
        const bool needsQuotes = FindAnyOf(field, ",\"\r\n") != kNotFound;
        quoted.push_back(needsQuotes ? "\"" + ReplaceAll(field, "\"", "\"\"") + "\"" : field);
    }
    return Join(quoted, ",");
}

std::optional<std::vector<CsvRow>> ParseCsvTable(std::string_view text, size_t columns) {
    std::vector<CsvRow> rows;
    for (const std::string& line : SplitString(text, '\n')) {
        if (line.starts_with('#')) continue;
        std::optional<CsvRow> row = SplitCsvLine(line);
        if (!row || row->size() < columns) return {};
        for (std::string& field : *row) field = Trim(field);
        rows.push_back(std::move(*row));
    }
    return rows;
}

}  // namespace kw
