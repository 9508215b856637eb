#include "packbuilder/package_build.h"

#include <algorithm>
#include <utility>

#include "base/file.h"
#include "base/path.h"
#include "base/system.h"
#include "package/progress_dialog.h"
#include "packbuilder/messages.h"
#include "packbuilder/resource.h"
#include "packbuilder/zip_binding.h"

namespace kw {

PackageBuild::PackageBuild(HWND owner, CPackageInfo info, PackageScenario scenario, const std::string& destination)
    : owner_(owner),
      info_(std::move(info)),
      scenario_(std::move(scenario)),
      destination_(destination),
      content_(CollectPackageContent(scenario_.entry, ProgramFolder())) {}

std::optional<UINT> PackageBuild::PrepareDestination() const {
    if (DestinationLiesInContent()) return IDS_BUILD_FAILED;
    if (PathExists(destination_.folder)) {
        const auto entries = ListFolder(destination_.folder);
        if (!entries) return IDS_BUILD_FAILED;
        if (!entries->empty()) return IDS_DESTINATION_NOT_EMPTY;
    }
    const BuildResult result = CreateFolderPath(destination_.staging);
    if (result != BuildResult::Done) return MessageFor(result);
    return {};
}

void PackageBuild::Run() const {
    const StageOutcome outcome = Stage();
    if (outcome.result == BuildResult::Done) {
        RunArchiveJob();
    } else {
        destination_.RemovePackage();
        ShowPackageMessage(owner_, FailureMessage(outcome));
    }
}

std::string PackageBuild::FailureMessage(const StageOutcome& outcome) const {
    if (outcome.unpackable) return UnpackableMessage(*outcome.unpackable);
    if (outcome.result == BuildResult::DestinationTooDeep) {
        return DestinationTooDeepMessage(WithoutBackslash(destination_.folder), outcome.longestDestination);
    }
    return LoadOwnString(MessageFor(outcome.result));
}

// The copy would find its own output and copy that too.
bool PackageBuild::DestinationLiesInContent() const {
    return content_ && std::ranges::any_of(*content_, [&](const ContentItem& item) {
               return IsInsideFolder(destination_.folder, item.source);
           });
}

PackageBuild::StageOutcome PackageBuild::Stage() const {
    if (!SavePackageInfo(info_, destination_.infoFile)) return {BuildResult::InfoFileError};
    const std::string scenarioPath = JoinPath(destination_.staging, kPackageScenarioFile);
    if (!WriteScenarioSkeleton(scenario_, scenarioPath) || !WriteScenarioKeys(scenario_, scenarioPath)) {
        return {BuildResult::FileError};
    }
    return content_ ? RunCopyJob() : StageOutcome{BuildResult::FileError};
}

PackageBuild::StageOutcome PackageBuild::RunCopyJob() const {
    StageOutcome outcome;
    ProgressDialog progress(IDD_PROGRESS, IDC_PROGRESS_STATUS, owner_);
    progress.Run([&](JobState& job) {
        // The whole content is looked at before a byte is copied, so that what would fail is told at once: a path
        // that no PC could unpack, or a destination below which the longest path would not fit.
        const ContentSurvey survey = SurveyContent(*content_, job);
        outcome.unpackable = survey.unpackable;
        outcome.longestDestination = Destination::LongestFolderFor(survey);
        if (outcome.unpackable) {
            outcome.result = BuildResult::Unpackable;
        } else if (destination_.FolderLength() > outcome.longestDestination) {
            outcome.result = BuildResult::DestinationTooDeep;
        } else {
            outcome.result = CopyContent(*content_, destination_.staging, job);
        }
    });
    if (progress.WasCancelled()) return {BuildResult::Cancelled};
    return outcome;
}

void PackageBuild::RunArchiveJob() const {
    std::optional<UINT> failure = IDS_ZIP_FAILED;
    ProgressDialog progress(IDD_PROGRESS, IDC_PROGRESS_STATUS, owner_);
    progress.Run([&](JobState& job) { failure = ZipDllArchive(destination_.archive, destination_.staging, job); });

    if (progress.WasCancelled()) {
        destination_.RemovePackage();
        destination_.RemoveFolder();
        ShowPackageMessage(owner_, IDS_BUILD_CANCELLED);
    } else if (failure) {
        destination_.RemovePackage();
        MessageBoxA(owner_, LoadOwnString(*failure).c_str(), "QZPack", MB_ICONEXCLAMATION);
    } else {
        RemoveTree(destination_.staging);
        ShowPackageMessage(owner_, IDS_BUILD_DONE, MB_ICONINFORMATION);
    }
}

}  // namespace kw
