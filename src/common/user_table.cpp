#include "common/user_table.h"

#include <algorithm>

#include "base/csv.h"
#include "base/file.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/os_version.h"

namespace kw {
namespace {

constexpr size_t kFewestFields = 3;

/// Unlike `EqualsNoCase` this also folds full-width letters, as Windows does in account names.
bool IsSameName(std::string a, std::string b) {
    return !a.empty() && std::string_view(CharUpperA(a.data())) == CharUpperA(b.data());
}

UserTableMatch MatchOfRow(const std::vector<std::string>& row, const RunIdentity& run) {
    using enum UserTableMatch;
    const std::string& computer = row[0];
    const std::string& user = row[1];
    const bool isOurComputer = IsSameName(computer, run.computer);
    const bool isOurUser = IsSameName(user, run.user);
    if (isOurComputer && isOurUser) return ComputerAndUser;
    if (isOurComputer && user.empty()) return Computer;
    if (computer.empty() && isOurUser) return User;
    if (computer.empty() && user.empty()) return ListContainsNoCase(run.addresses, row[2]) ? Address : None;

    const std::vector<std::string> pieces = SplitExactly(computer, '@');
    if (pieces.size() < 3) return None;
    if (IsSameName(pieces[1], run.osKeyword)) return Os;
    return EqualsNoCase(pieces[1], "DEFAULT") ? Default : None;
}

/// A line's fields. The header's names and a row's first three fields are compared, so the blanks between them and
/// the next comma are no part of them; blanks between quotes are. A value is taken as it stands.
std::optional<CsvRow> FieldsOf(std::string_view line, bool isHeader) {
    std::optional<CsvRow> fields = SplitCsvLine(line, CsvBlanks::TrimAfter);
    if (!fields || isHeader) return fields;
    CsvRow values = SplitCsvLine(line).value_or(CsvRow{});
    std::copy_n(fields->begin(), std::min(kFewestFields, fields->size()), values.begin());
    return values;
}

}  // namespace

CUserTable::CUserTable(const std::string& path, const RunIdentity& run) {
    if (const auto text = ReadFileBytes(path)) LoadUserTable(*text, run);
}

void CUserTable::LoadUserTable(std::string_view text, const RunIdentity& run) {
    match_ = UserTableMatch::None;
    UserTableMatch best = UserTableMatch::None;
    std::vector<std::string> header;
    std::vector<std::string> chosen;
    // Some editors end lines with a CR alone.
    for (const std::string& line : SplitLines(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"))) {
        // Also above the header, which is the first other line: a table is often begun with a note.
        if (line.starts_with('#') || IsBlankText(line)) continue;
        auto fields = FieldsOf(line, header.empty());
        if (!fields || fields->size() < kFewestFields) return;
        if (header.empty()) {
            header = std::move(*fields);
        } else if (const UserTableMatch match = MatchOfRow(*fields, run); match > best) {
            best = match;
            chosen = std::move(*fields);
        }
    }
    if (chosen.empty()) return;

    match_ = best;
    chosen.resize(header.size());
    for (size_t column = 0; column < header.size(); ++column) values_.emplace(header[column], chosen[column]);
}

std::string CUserTable::ExpandUserTable(std::string_view text) const {
    std::string result;
    size_t done = 0;
    for (size_t opening = Find(text, "$"); opening != kNotFound;) {
        const size_t closing = Find(text, "$", opening + 1);
        if (closing == kNotFound) break;
        const auto value = values_.find(text.substr(opening, closing + 1 - opening));
        if (value == values_.end()) {
            opening = closing;
            continue;
        }
        result.append(text.substr(done, opening - done)).append(value->second);
        done = closing + 1;
        opening = Find(text, "$", done);
    }
    return result.append(text.substr(done));
}

CUserTable GetUserTable() {
    const CAppContext& context = GetAppContext();
    return {context.GetUserTableCsvPath(),
            {context.GetMachineName(), context.GetRunUserName(), context.GetAddresses(),
             GetOsVersionInfo().GetOsKeyword()}};
}

}  // namespace kw
