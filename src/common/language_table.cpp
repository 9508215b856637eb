#include "common/language_table.h"

#include <algorithm>

#include "base/singleton.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/key_file.h"
#include "common/string_table.h"

namespace kw {
namespace {

constexpr LanguageRow kLanguages[] = {
    {"CESKY", "CES", 0x0405},    {"DANSK", "DAN", 0x0406},    {"DEUTSCH", "DEU", 0x0407},  {"ENGLISH", "ENG", 0x0409},
    {"ESPANOL", "ESP", 0x040A},  {"FRANCAIS", "FRA", 0x040C}, {"ITALIANO", "ITA", 0x0410}, {"MAGYAR", "MAG", 0x040E},
    {"NEDRLNDS", "NED", 0x0413}, {"NORSK", "NOR", 0x0414},    {"POLSKI", "POL", 0x0415},   {"PORTUGUS", "POR", 0x0816},
    {"SUOMI", "SUO", 0x040B},    {"SVENSKA", "SVE", 0x041D},  {"JAPANESE", "JPN", 0x0411}, {"CHIN_SIM", "SCH", 0x0804},
    {"CHIN_TRA", "TCH", 0x0404}, {"KOREAN", "KOR", 0x0412},   {"RUSSIAN", "RUS", 0x0419},
};

bool IsAmong(const LanguageRow& row, Languages among) {
    return among == Languages::All || (among == Languages::Supported ? row.supported : row.available);
}

std::string NameOf(const LanguageRow* row) {
    return row ? row->name : "";
}

LANGID IdOf(const LanguageRow* row) {
    return row ? row->id : 0;
}

}  // namespace

CLanguageTable::CLanguageTable() : rows_(std::begin(kLanguages), std::end(kLanguages)) {
    MarkAvailableLanguages();
}

void CLanguageTable::MarkSupportedLanguages(std::string_view names) {
    const std::vector<std::string> list = SplitString(names, ',');
    for (LanguageRow& row : rows_) row.supported = ListContainsNoCase(list, row.name);
    supportedCount_ = static_cast<int>(std::ranges::count(rows_, true, &LanguageRow::supported));
}

void CLanguageTable::MarkAvailableLanguages() {
    for (LanguageRow& row : rows_) {
        const CIrcFile& file = GetIrcFile(GetAppContext().GetProgramFolder() + ResourceFileName(row.code));
        row.available = IsOn(file.LookupKeyValue("SCENARIOINSTALLOK"));
    }
}

template <typename Test>
const LanguageRow* CLanguageTable::FindRow(Languages among, Test test) const {
    for (const LanguageRow& row : rows_) {
        if (IsAmong(row, among) && test(row)) return &row;
    }
    return nullptr;
}

const LanguageRow* CLanguageTable::FindById(LANGID id, Languages among) const {
    if (const LanguageRow* exact = FindRow(among, [&](const auto& row) { return row.id == id; })) return exact;
    return FindRow(among, [&](const auto& row) { return PRIMARYLANGID(row.id) == PRIMARYLANGID(id); });
}

const LanguageRow* CLanguageTable::FindByName(std::string_view name, Languages among) const {
    return FindRow(among, [&](const auto& row) { return EqualsNoCase(row.name, name); });
}

const LanguageRow* CLanguageTable::FindUserLanguageRow() const {
    return FindById(GetUserDefaultLangID(), Languages::Supported);
}

LANGID CLanguageTable::GetUserLanguageId() const {
    return IdOf(FindUserLanguageRow());
}

std::string CLanguageTable::GetUserLanguageName() const {
    return NameOf(FindUserLanguageRow());
}

std::string CLanguageTable::LanguageNameById(LANGID id, Languages among) const {
    return NameOf(FindById(id, among));
}

LANGID CLanguageTable::LanguageIdByName(std::string_view name, Languages among) const {
    return IdOf(FindByName(name, among));
}

std::string CLanguageTable::LanguageCodeByName(std::string_view name, Languages among) const {
    const LanguageRow* row = FindByName(name, among);
    return row ? row->code : "";
}

std::string CLanguageTable::LanguageNameByDisplayName(std::string_view text, Languages among) const {
    return NameOf(
        FindRow(among, [&](const auto& row) { return EqualsNoCase(GetLanguageDisplayName(row.name), text); }));
}

LANGID CLanguageTable::CheckAvailableLanguageId(LANGID id) const {
    return FindById(id, Languages::Available) ? id : 0;
}

CLanguageTable& GetLanguageTable() {
    return Singleton<CLanguageTable>::Get();
}

void ReleaseLanguageTable() {
    Singleton<CLanguageTable>::Release();
}

}  // namespace kw
