#include "install/description/profile_reader.h"

#include "base/file.h"
#include "base/text.h"
#include "common/ansi_text.h"
#include "common/app_context.h"
#include "common/error_record.h"
#include "common/placeholders.h"

namespace kw {
namespace {

bool Load(std::optional<CKeyFile>& file, const std::string& name) {
    if (file) return true;
    const std::string path = GetAppContext().GetProgramFolder() + name;
    if (!PathExists(path)) {
        GetErrorRecord().SetError(Error::FileLoad, path);
    } else if (RequireAnsiText(path)) {
        file.emplace(path);
    }
    return file.has_value();
}

}  // namespace

std::string CProfileReader::ReadKeyValue(const std::string& section, const std::string& key,
                                         const std::string& defaultValue, const Qualifiers& qualifiers,
                                         std::optional<LANGID> itemLanguage) const {
    const auto lookUp = [&](std::optional<CKeyFile>& file, const std::string& name) {
        return Load(file, name) ? file->LookupKeyValue(section, key, defaultValue, qualifiers) : "";
    };
    std::string value = ReadProfileValue(section, key).value_or("");
    if (EqualsNoCase(value, "EXPORT_LANG")) {
        value = lookUp(languageValues_, "KWLNG" + GetAppContext().GetLanguageCode() + ".IRC");
    } else if (EqualsNoCase(value, "EXPORT_DAT")) {
        value = lookUp(dataValues_, "KWDAT.IRC");
    }
    value = ExpandPlaceholders(value, itemLanguage);
    return value.empty() ? defaultValue : value;
}

}  // namespace kw
