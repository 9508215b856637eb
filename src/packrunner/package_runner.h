#pragma once

#include <windows.h>

#include <string>

#include "base/handle.h"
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
    void RemoveLeftovers() const;
    bool CreateWorkFolder();
    bool CopyPackage(const std::string& target) const;
    bool WaitRunningApps(PackageType type, const InstalledProducts& installed) const;
    RunnerResult StartSetup();
    void ShowFailure(RunnerResult result) const;
    int ShowBox(const std::string& text, UINT style) const;

    QZInstCommandLine commandLine_;
    std::string tempFolder_;
    std::string workFolder_;
    std::string productTitle_;
    /// Held from before the work folder is made until the run ends, so that no other run takes the folder for one
    /// that was left behind.
    KernelHandle workFolderMark_;
    /// The user has agreed to the install.
    bool agreed_ = false;
    /// The wizard was turned away or refused its start: it removes the work folder itself as the scenario asks, or
    /// leaves it to the clean-up before a later run.
    bool leftToWizard_ = false;
};

}  // namespace kw
