#include "install/description/post_install_actions.h"

#include <algorithm>

#include "base/profile.h"
#include "base/text.h"
#include "common/ansi_text.h"
#include "common/app_context.h"
#include "common/key_file.h"

namespace kw {
namespace {

const char kAction[] = "Action";

std::string ActionTextPath() {
    return GetAppContext().GetProgramFolder() + "KWACT" + GetAppContext().GetLanguageCode() + ".IRC";
}

std::string ActionFileOf(const std::string& path, const std::string& section) {
    const std::string forLanguage =
        ReadProfileValue(path, section, kAction + ("." + GetAppContext().GetDisplayLanguage())).value_or("");
    return forLanguage.empty() ? ReadProfileValue(path, section, kAction).value_or("") : forLanguage;
}

/// The texts stand in [String], as in the resource files, or before any section.
std::string TextOf(const CKeyFile& texts, const std::string& name) {
    return texts.LookupKeyValue("String", "LastAction", texts.LookupKeyValue("", "LastAction", "", {name}), {name});
}

}  // namespace

CPostInstallActions::CPostInstallActions(const std::string& path) {
    const std::vector<std::string> sections = ReadIniSectionNames(path);
    const auto isBroken = [&](const auto& section) {
        return !StartsWithNoCase(section, kAction) || ActionFileOf(path, section).empty();
    };
    if (std::ranges::any_of(sections, isBroken)) return;

    const CKeyFile texts(ActionTextPath());
    title_ = TextOf(texts, "Title");
    for (size_t number = 1; number <= sections.size(); ++number) {
        const std::string prefix = kAction + std::to_string(number) + ".";
        for (const std::string& section : sections) {
            const std::string text =
                StartsWithNoCase(section, prefix) ? TextOf(texts, section.substr(prefix.size())) : "";
            if (!text.empty()) actions_.push_back({ActionFileOf(path, section), text});
        }
    }
}

std::string PostInstallActionFile() {
    return GetAppContext().GetProgramFolder() + "KWACTION.IRC";
}

bool CheckPostInstallActionFiles() {
    return RequireAnsiText(PostInstallActionFile()) && RequireAnsiText(ActionTextPath());
}

}  // namespace kw
