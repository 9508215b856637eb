#pragma once

#include <windows.h>

#include <string>

#include "package/package_info.h"
#include "packrunner/command_line.h"
#include "packrunner/installed_products.h"
#include "packrunner/result_log.h"

namespace kw {

/// One run: decides whether the package is needed, asks the user, unpacks it and starts its launcher.
class PackageRunner {
public:
    PackageRunner(QZInstCommandLine commandLine, std::string tempFolder);

    /// Ends with one line in the log.
    void Run();

private:
    RunnerResult OfferPackage();
    RunnerResult InstallPackage(PackageType type, const InstalledProducts& installed);
    bool CreateWorkFolder();
    bool CopyPackage(const std::string& target) const;
    bool WaitRunningApps(PackageType type, const InstalledProducts& installed) const;
    bool StartSetup() const;
    void ShowFailure(RunnerResult result) const;
    int ShowBox(const std::string& text, UINT style) const;

    QZInstCommandLine commandLine_;
    std::string tempFolder_;
    std::string workFolder_;
    std::string productTitle_;
    /// The user has agreed to the install.
    bool agreed_ = false;
};

}  // namespace kw
