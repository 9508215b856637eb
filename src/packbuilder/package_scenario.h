// The scenario with which the wizard installs a package's product unattended.
#pragma once

#include <optional>
#include <string>

#include "packbuilder/product.h"

namespace kw {

inline constexpr char kPackageScenarioFile[] = "Scenario.ini";

/// In the clear; it is scrambled on its way into the file.
struct InstallAccount {
    std::string domain;
    std::string user;
    std::string password;
};

/// Made anew for each package, so that nothing of an earlier one is carried over.
struct PackageScenario {
    PackInstallEntry entry;
    /// Without one, the install runs as the user who logs on.
    std::optional<InstallAccount> account;
};

/// The first pass: a new file of section lines with their comments.
[[nodiscard]] bool WriteScenarioSkeleton(const PackageScenario& scenario, const std::string& path);
/// The second pass: the keys.
[[nodiscard]] bool WriteScenarioKeys(const PackageScenario& scenario, const std::string& path);

}  // namespace kw
