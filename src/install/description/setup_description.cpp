#include "install/description/setup_description.h"

#include "base/text.h"
#include "common/app_context.h"
#include "common/error_record.h"
#include "common/install_log.h"
#include "common/language_table.h"
#include "common/os_version.h"
#include "install/bindings/model_library.h"
#include "install/description/post_install_actions.h"
#include "install/description/registries.h"

namespace kw {
namespace {

void ApplySetupScript(const SetupScriptEntry& script) {
    CAppContext& context = GetAppContext();
    context.SetSetupFolder(context.GetProgramFolder() + script.setDir);
    context.SetAgreeSla(script.agreeSla);
    context.SetDescriptionVersion(script.version);
    context.SetCustomLastAction(IsOn(script.customLastAction));
}

bool FailToLoad(const char* file) {
    GetErrorRecord().SetError(Error::FileLoad, file);
    return false;
}

/// `seen` holds the models of the sections before, so that a model named twice, in any case, is one printer: the
/// printers of one model would share its port.
bool LoadModelList(const ModelSectionEntry& section, std::vector<std::string>& seen) {
    const CModelInfoLibrary& library = GetModelInfo();
    if (library.IsLoadFailed()) return FailToLoad(kModelLibraryFile);

    const bool isQuick = GetAppContext().GetRunMode() == RunMode::Quick;
    const std::vector<std::string> networkOnly = SplitString(section.disableLocalPort, ',');
    for (const std::string& model : SplitString(section.model, ',')) {
        if (ListContainsNoCase(seen, model)) continue;
        seen.push_back(model);
        const auto systemName = library.QuerySystemModelName(model);
        if (!systemName) return FailToLoad(kModelTableFile);
        if (systemName->empty()) {
            // The quick mode that handed over to the component page read the same description and named it then.
            if (!GetAppContext().IsFromStartDialog()) OpenInstallLog().WriteLogUnlistedModel(model);
            continue;
        }
        for (const InstallItem& item : GetInstallList()) {
            if (!ItemNeedsInputFile(item) || (isQuick && !IsOn(item.resolved.quick))) continue;
            const auto driver = library.QueryPrinterDriverName(model, item.Key());
            if (!driver) return FailToLoad(kModelTableFile);
            if (driver->empty()) continue;
            GetPrinterRegistry().push_back({model, *systemName, *driver, item.resolved.componentName, item.Key(),
                                            ListContainsNoCase(networkOnly, model), section.deviceFilter});
        }
    }
    return true;
}

}  // namespace

std::string ChooseLanguage(const std::string& defaultLanguage, std::string_view supported, const std::string& display,
                           const std::string& user) {
    if (Contains(supported, display)) return display;
    if (EqualsNoCase(defaultLanguage, kNoCandidate)) return {};
    return Contains(supported, user) ? user : defaultLanguage;
}

CSetupDescription::CSetupDescription(std::string path) : CDescriptionFile(std::move(path)) {
    loadFailed_ = loadFailed_ || !BuildCandidateLists();
}

bool CSetupDescription::BuildCandidateLists() const {
    for (const SetupScriptEntry& script : scripts_) ApplySetupScript(script);
    // They are read only at the end, after the install, which is too late to refuse them.
    if (GetAppContext().IsCustomLastAction() && !CheckPostInstallActionFiles()) return false;
    GetInstallList().RemoveAllRecords();
    for (const ComponentValues& component : components_) GetInstallList().AddInstallItem(MakeItem(component));
    GetPrinterRegistry().clear();
    std::vector<std::string> seen;
    return std::ranges::all_of(models_, [&](const ModelSectionEntry& section) { return LoadModelList(section, seen); });
}

InstallItem CSetupDescription::MakeItem(const ComponentValues& component) const {
    InstallItem item{.asRead = component};
    item.language = ChooseLanguage(ReadKeyValue(component.section, "DefaultLanguage", kFallbackLanguage),
                                   ReadKeyValue(component.section, "SupportLanguage", kFallbackLanguage),
                                   GetAppContext().GetDisplayLanguage(), GetLanguageTable().GetUserLanguageName());
    item.resolved = ResolveRecord(item, GetOsVersionInfo().GetOsKeyword());
    return item;
}

ComponentValues CSetupDescription::ResolveRecord(const InstallItem& item, const std::string& osKeyword) const {
    const LANGID language = GetLanguageTable().LanguageIdByName(item.language, Languages::All);
    ComponentValues values{item.asRead.section};
    for (const auto& key : kComponentKeys) {
        values.*key.field =
            ReadKeyValue(values.section, key.name, key.defaultValue, {osKeyword, item.language}, language);
    }
    return values;
}

void CSetupDescription::ResolveItem(InstallItem& item) const {
    const ComponentValues now = ResolveRecord(item, GetOsVersionInfo().GetOsKeyword());
    for (const auto field : {&ComponentValues::setup, &ComponentValues::silent, &ComponentValues::interactive,
                             &ComponentValues::sourcePath}) {
        item.resolved.*field = now.*field;
    }
}

std::string CSetupDescription::SourcePathFor(const InstallItem& item, const std::string& osKeyword) const {
    return ResolveRecord(item, osKeyword).sourcePath;
}

}  // namespace kw
