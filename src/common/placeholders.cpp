#include "common/placeholders.h"

#include "base/path.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/os_version.h"
#include "common/user_table.h"

namespace kw {

std::string ExpandPlaceholders(std::string_view text, std::optional<LANGID> itemLanguage) {
    std::string result(text);
    if (!Contains(text, "%")) return result;

    const CAppContext& context = GetAppContext();
    const auto replace = [&](const char* name, const std::string& value) { result = ReplaceAll(result, name, value); };
    replace(kReportPlaceholder,
            Format("+W:%08lx +M:%05x", HandleToUlong(context.GetEngineWindow()), context.GetEngineMessage()));
    if (itemLanguage) replace("%LANGUAGE_ID%", Format("%04x", *itemLanguage));
    replace("%DISPLAYLANG_ID%", Format("%04x", context.GetLanguageId()));
    replace(kInputFilePlaceholder, context.GetInputFile());
    replace("%SYSTEM_DRIVE%", context.GetSystemDrive());
    replace("%CDROM_DRIVE%", context.GetProgramDrive());
    replace("%OS%", GetOsVersionInfo().GetOsKeyword());
    replace("%USERNAME%", context.GetRunUserName());
    replace("%MACHINE%", context.GetMachineName());
    replace("%TEMP%", WithoutBackslash(context.GetTempFolder()));
    return result;
}

std::string ExpandPlaceholdersAndVariables(std::string_view text, std::optional<LANGID> itemLanguage) {
    std::string result = ExpandPlaceholders(text, itemLanguage);
    return Contains(result, "$") ? GetUserTable().ExpandUserTable(result) : result;
}

}  // namespace kw
