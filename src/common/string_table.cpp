#include "common/string_table.h"

#include "base/system.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/key_file.h"

namespace kw {
namespace {

std::string LookUp(TextId id, const char* subfolder) {
    if (id.name.empty()) return LoadOwnString(id.number);
    const CAppContext& context = GetAppContext();
    const std::string path = context.GetProgramFolder() + subfolder + ResourceFileName(context.GetLanguageCode());
    return GetIrcFile(path).LookupKeyValue(id.name);
}

}  // namespace

std::string GetResString(TextId id) {
    return LookUp(id, "");
}

std::string GetResStringKitwrt(TextId id) {
    return LookUp(id, "kitwrt\\");
}

std::string GetLanguageDisplayName(std::string_view language) {
    return GetResString({0, "IDS_DISPLAYLANG_" + ToUpper(language)});
}

std::string ResourceFileName(std::string_view languageCode) {
    return std::string("RES\\KWRES").append(languageCode).append(".IRC");
}

std::string HintFileName(std::string_view languageCode) {
    return std::string("RES\\KWHNT").append(languageCode).append(".TXT");
}

}  // namespace kw
