#include "common/app_context.h"

#include <algorithm>
#include <cstdlib>

#include "base/path.h"
#include "base/profile.h"
#include "base/singleton.h"
#include "base/text.h"
#include "common/language_table.h"

namespace kw {

FormatVersion FormatVersion::Parse(std::string_view text) {
    const std::string trimmed = Trim(text);
    const size_t dot = Find(trimmed, ".");
    return {trimmed, std::atof(trimmed.c_str()), ToInt(trimmed), dot == kNotFound ? 0 : ToInt(trimmed.substr(dot + 1))};
}

CAppContext::CAppContext() : programFolder_(ProgramFolder()) {}

bool CAppContext::HasPortMonitor(std::string_view name) const {
    return std::ranges::find(portMonitors_, name) != portMonitors_.end();
}

std::string CAppContext::GetLanguageCode() const {
    return GetLanguageTable().LanguageCodeByName(displayLanguage_, Languages::Supported);
}

void CAppContext::ReadSilentInstallSettings() {
    const auto read = [&](const char* key) { return ReadProfileValue(GetCatalogPath(), "SilentInstall", key); };
    if (const auto value = read("ForceReboot")) forceReboot_ = IsOn(*value);
    dependTqxnComponent_ = read("DependTQXNComponent").value_or(dependTqxnComponent_);
    lastComponent_ = read("LastComponent").value_or(lastComponent_);
}

void CAppContext::SetSetupFolder(std::string_view folder) {
    setupFolder_ = WithBackslash(folder);
}

void CAppContext::SetAnotherAuthority(Credentials account) {
    anotherAuthority_ = true;
    authority_ = std::move(account);
}

CAppContext& GetAppContext() {
    return Singleton<CAppContext>::Get();
}

void ReleaseAppContext() {
    Singleton<CAppContext>::Release();
}

}  // namespace kw
