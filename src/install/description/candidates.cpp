#include "install/description/candidates.h"

#include <algorithm>

#include "base/file.h"
#include "base/text.h"
#include "common/error_record.h"
#include "common/os_version.h"
#include "install/description/setup_description.h"
#include "install/engine/setup_command.h"

namespace kw {
namespace {

/// Returns how many items are offered.
int MarkOffered() {
    const CAppContext& context = GetAppContext();
    const CandidateRun run{context.GetRunMode(), context.GetDisplayLanguage(), GetOsVersionInfo().GetOsKeyword(),
                           context.GetUserIsAdmin(), context.GetDriverKind()};
    int count = 0;
    for (InstallItem& item : GetInstallList()) {
        item.offered = IsComponentCandidate(item.resolved, run);
        count += item.offered;
    }
    return count;
}

std::optional<Error> FaultOf(const InstallItem& item) {
    const ComponentValues& values = item.resolved;
    const std::vector<std::string> systems = SplitString(values.supportOs, ',');
    if (values.componentName.empty()) return Error::NoName;
    if (values.componentKind.empty()) return Error::NoKind;
    if (systems.empty() || !std::ranges::all_of(systems, FindOsRowByName)) return Error::SupportOs;
    // A value file may have no command for a system that the component is not for.
    if (item.asRead.setup.empty() || (!values.setup.empty() && !IsFile(SetupProgramPath(values.setup))))
        return Error::Setup;
    if (ItemNeedsInputFile(item) && values.sourcePath.empty()) return Error::SourcePath;
    return {};
}

}  // namespace

bool IsComponentCandidate(const ComponentValues& component, const CandidateRun& run) {
    if (EqualsNoCase(component.defaultLanguage, kNoCandidate) &&
        !Contains(component.supportLanguage, run.displayLanguage))
        return false;
    if (!run.isAdmin && !EqualsNoCase(component.administrators, "OFF")) return false;
    if (!Contains(component.supportOs, run.osKeyword)) return false;
    if (run.mode == RunMode::Quick) return IsOn(component.quick);
    return run.kinds.empty() || ListContainsNoCase(SplitString(run.kinds, ','), component.componentKind);
}

void MarkOfferedItemsQuick() {
    GetAppContext().SetOfferedCount(MarkOffered());
    // The drivers are ticked later, by the printers that the user picks.
    for (InstallItem& item : GetInstallList()) item.checked = item.offered && !ItemNeedsInputFile(item);
}

void MarkOfferedItemsCustom() {
    const int offered = MarkOffered();
    int oneInstall = 0;
    for (InstallItem& item : GetInstallList()) {
        item.checked = ItemIsPreselected(item);
        oneInstall += item.offered && !ItemIsOrdinary(item);
    }
    GetAppContext().SetOneInstallCount(oneInstall);
    GetAppContext().SetOfferedCount(offered + oneInstall);
}

bool ValidateInstallItems() {
    if (GetAppContext().GetOfferedCount() == 0) {
        GetErrorRecord().SetError(Error::NoComponent);
        return false;
    }
    for (const InstallItem& item : GetInstallList()) {
        if (const std::optional<Error> fault = FaultOf(item)) {
            GetErrorRecord().SetError(*fault, item.resolved.componentName);
            return false;
        }
    }
    return true;
}

}  // namespace kw
