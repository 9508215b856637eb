#include "install/engine/install_list.h"

#include <algorithm>
#include <vector>

#include "base/singleton.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/error_record.h"
#include "common/install_log.h"
#include "common/language_table.h"
#include "common/placeholders.h"

namespace kw {
namespace {

bool ItemIsNamedIn(const InstallItem& item, std::string_view names) {
    return ListContainsNoCase(SplitString(names, ','), item.asRead.componentName);
}

}  // namespace

ComponentMode GetComponentMode(const InstallItem& item) {
    if (IsOn(item.resolved.oneInstall)) return ComponentMode::OneInstall;
    return EqualsNoCase(item.resolved.oneInstall, "EXCLUSIVE") ? ComponentMode::Exclusive : ComponentMode::Ordinary;
}

bool ItemIsOrdinary(const InstallItem& item) {
    return GetComponentMode(item) == ComponentMode::Ordinary;
}

bool ItemIsPreselected(const InstallItem& item) {
    return item.offered && IsOn(item.resolved.custom) && EqualsNoCase(item.resolved.oneInstall, "OFF");
}

bool ItemNeedsInputFile(const InstallItem& item) {
    const ComponentValues& values = item.asRead;
    const auto namesIt = [](const std::string& command) { return Contains(command, kInputFilePlaceholder); };
    return (namesIt(values.setup) || namesIt(values.interactive) || namesIt(values.silent)) && ItemIsOrdinary(item);
}

bool ItemSupportsPortType(const InstallItem& item, std::string_view portKind) {
    const std::string& kinds = item.resolved.portType;
    return kinds.empty() || Contains(kinds, "ALL") || Contains(kinds, portKind);
}

bool ItemIsRunOnce(const InstallItem& item) {
    return EqualsNoCase(item.asRead.componentName, "RunOnce");
}

bool ItemIsTQXNDependent(const InstallItem& item) {
    return ItemIsNamedIn(item, GetAppContext().GetDependTQXNComponent());
}

bool ItemIsLastComponent(const InstallItem& item) {
    return ItemIsNamedIn(item, GetAppContext().GetLastComponent());
}

LoggedItem ToLoggedItem(const InstallItem& item) {
    return {item.resolved.componentName, item.asRead.setup,   item.language,
            ItemIsRunOnce(item),         item.askedForReboot, item.result};
}

void WriteLogItemFailed(const InstallItem& item) {
    if (HasAllLogTexts() && GetErrorRecord().GetErrorMessage().empty())
        OpenInstallLog().WriteLogInstallFailed(ToLoggedItem(item));
}

InstallItem* CInstallList::FindInstallItem(std::string_view key) {
    const auto found = std::ranges::find_if(items_, [&](const auto& item) { return EqualsNoCase(item.Key(), key); });
    return key.empty() || found == items_.end() ? nullptr : &*found;
}

std::optional<LANGID> CInstallList::GetItemLanguageId(std::string_view key) {
    const InstallItem* item = FindInstallItem(key);
    if (!item) return {};
    return GetLanguageTable().LanguageIdByName(item->language, Languages::All);
}

void CInstallList::MoveDependantsLast(std::string_view prefix) {
    struct Pick {
        std::list<InstallItem>::iterator item;
        size_t rank;
    };
    const std::vector<std::string> names = SplitString(GetAppContext().GetDependTQXNComponent(), ',');
    std::vector<Pick> picks;
    for (auto item = items_.begin(); item != items_.end(); ++item) {
        for (size_t rank = 0; rank < names.size(); ++rank) {
            if (!EqualsNoCase(item->asRead.section, std::string(prefix) + names[rank])) continue;
            if (picks.size() == 2) picks.pop_back();
            picks.push_back({item, rank});
            break;
        }
    }
    if (picks.size() == 2 && picks[1].rank < picks[0].rank) std::swap(picks[0], picks[1]);
    for (const Pick& pick : picks) items_.splice(items_.end(), items_, pick.item);
}

CInstallList& GetInstallList() {
    return Singleton<CInstallList>::Get();
}

void ReleaseInstallList() {
    Singleton<CInstallList>::Release();
}

std::string ExpandForSection(std::string_view text, std::string_view key) {
    return ExpandPlaceholdersAndVariables(text, GetInstallList().GetItemLanguageId(key));
}

}  // namespace kw
