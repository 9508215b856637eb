#pragma once

#include <string>

#include "common/app_context.h"
#include "common/language_table.h"
#include "support/system.h"

namespace kw::test {

/// Sets this process up as the wizard's start-up would, in a new program folder that holds what ships in KITWRT.
/// Returns that folder.
inline std::string StartRun(const std::string& language = "ENGLISH") {
    const std::string folder = NewFolder() + "KITWRT\\";
    CopyTree(BuildPath("stage\\image\\KITWRT"), folder);
    CAppContext& context = GetAppContext();
    context.SetProgramFolder(folder);
    context.CollectEnvironment();
    context.SetDisplayLanguage(language);
    context.SetLanguageId(GetLanguageTable().LanguageIdByName(language, Languages::All));
    context.SetLogFile(folder + "run.log");
    return folder;
}

}  // namespace kw::test
