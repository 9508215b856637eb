#include "install/scenario/scenario_document.h"

#include <memory>

#include "base/text.h"
#include "common/app_context.h"
#include "common/credentials/scrambler.h"
#include "common/install_log.h"
#include "common/language_table.h"
#include "common/os_version.h"
#include "common/placeholders.h"
#include "common/string_table.h"
#include "install/engine/install_list.h"

namespace kw {
namespace {

std::unique_ptr<CScenarioDocument> currentScenario;

void ApplyGeneric(const GenericEntry& generic) {
    CAppContext& context = GetAppContext();
    context.SetErrorOccuredMessage(IsOn(ExpandPlaceholdersAndVariables(generic.errorOccuredMessage)));
    // What the run before the reboot had to tell is still to be told at the end.
    if (context.GetRunFlags().continued) {
        if (IsOn(generic.warning)) context.SetWarningFlag();
        if (IsOn(generic.failure)) context.SetPassedFailure();
    }
    if (!IsOn(ExpandPlaceholdersAndVariables(generic.anotherAuthority))) return;
    // Such an account is tried by no logon, and the question that follows would speak of an account that is not
    // given. Only the systems that use the account say why.
    std::vector<std::string> unreadable;
    for (const auto& [key, text] : {std::pair{"Username", &generic.username}, std::pair{"Domain", &generic.domain},
                                    std::pair{"Password", &generic.password}}) {
        if (!UnscrambleCredential(*text)) unreadable.push_back(key);
    }
    if (!unreadable.empty() && GetOsVersionInfo().GetOsKind() == OsKind::Win2k) {
        OpenInstallLog().WriteLogUnreadableAccount(Join(unreadable, ", "));
    }
    context.SetAnotherAuthority(UnscrambleAccount(generic.username, generic.domain, generic.password));
}

/// What the items of both kinds of section have in common.
template <typename Entry>
InstallItem ItemOf(const Entry& entry, ComponentValues values) {
    values.section = entry.section;
    values.quick = "ON";
    values.custom = "OFF";
    values.oneInstall = "OFF";
    values.administrators = "ON";
    values.setup = entry.setup;
    values.startMessage = entry.startMessage;
    values.endMessage = entry.endMessage;
    return {.asRead = values, .resolved = values, .checked = true, .runMark = entry.done};
}

InstallItem InstallItemOf(const InstallEntry& entry) {
    InstallItem item = ItemOf(entry, {.componentName = entry.componentName,
                                      .componentKind = entry.componentKind,
                                      .defaultLanguage = entry.language,
                                      .supportOs = entry.supportOs,
                                      .supportLanguage = entry.language,
                                      .sourcePath = entry.sourcePath,
                                      .skip = entry.skip});
    // The language gives %LANGUAGE_ID% its value, so it cannot wait until the item runs.
    const std::string language = ExpandPlaceholdersAndVariables(entry.language);
    item.language = language.empty() ? GetLanguageTable().GetUserLanguageName() : language;
    return item;
}

InstallItem RemovalItemOf(const UninstallEntry& entry) {
    const std::string pattern = GetResString(IDS_PROG_DEL_DRIVER);
    const std::string name = pattern.empty() ? entry.componentName : Substitute(pattern, entry.componentName);
    InstallItem item = ItemOf(entry, {.componentName = name, .componentKind = "PrinterDriver", .skip = "OFF"});
    item.isRemoval = true;
    return item;
}

}  // namespace

CScenarioDocument::CScenarioDocument(std::string path) : CScenarioFile(std::move(path)) {
    for (const GenericEntry& entry : Records().generics) ApplyGeneric(entry);
    for (const InstallEntry& entry : Records().installs) GetInstallList().AddInstallItem(InstallItemOf(entry));
    for (const UninstallEntry& entry : Records().uninstalls) GetInstallList().AddInstallItem(RemovalItemOf(entry));
}

CScenarioDocument& GetScenario(const std::string& path) {
    if (!currentScenario || (!path.empty() && !EqualsNoCase(path, currentScenario->GetPath()))) {
        currentScenario = std::make_unique<CScenarioDocument>(path);
    }
    return *currentScenario;
}

void ReleaseScenario() {
    currentScenario.reset();
}

std::optional<std::string> UnscrambleCredential(std::string_view text) {
    std::string plain;
    if (!text.empty() && FAILED(UnscrambleText(text, plain))) return {};
    return plain;
}

Credentials UnscrambleAccount(std::string_view user, std::string_view domain, std::string_view password) {
    const std::optional<std::string> plainUser = UnscrambleCredential(user);
    const std::optional<std::string> plainDomain = UnscrambleCredential(domain);
    const std::optional<std::string> plainPassword = UnscrambleCredential(password);
    if (!plainUser || !plainDomain || !plainPassword) return {};
    return {*plainUser, *plainDomain, *plainPassword};
}

}  // namespace kw
