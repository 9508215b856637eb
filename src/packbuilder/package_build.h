#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "package/package_info.h"
#include "packbuilder/destination.h"
#include "packbuilder/package_content.h"
#include "packbuilder/package_scenario.h"

namespace kw {

/// The building of one package, from inputs that are known to be valid.
class PackageBuild {
public:
    PackageBuild(HWND owner, CPackageInfo info, PackageScenario scenario, const std::string& destination);

    /// Checks the destination and creates it and the staging folder. Returns the id of the text that refuses it, or
    /// nothing.
    [[nodiscard]] std::optional<UINT> PrepareDestination() const;
    /// Builds the package under a progress dialog and tells the user how it ended. Unless it succeeds, nothing of it
    /// stays in the destination but a file that another program holds open.
    void Run() const;

private:
    bool DestinationLiesInContent() const;
    /// How the staging ended, what a PC could not unpack, and how long a destination the content allows.
    struct StageOutcome {
        BuildResult result = BuildResult::FileError;
        std::optional<UnpackableEntry> unpackable;
        size_t longestDestination = 0;
    };

    std::string FailureMessage(const StageOutcome& outcome) const;

    StageOutcome Stage() const;
    StageOutcome RunCopyJob() const;
    void RunArchiveJob() const;

    HWND owner_;
    CPackageInfo info_;
    PackageScenario scenario_;
    Destination destination_;
    std::optional<std::vector<ContentItem>> content_;
};

}  // namespace kw
