#include "packrunner/package_runner.h"

#include <shellapi.h>
#include <shlobj.h>

#include <utility>
#include <vector>

#include "base/file.h"
#include "base/install_guard.h"
#include "base/path.h"
#include "base/process.h"
#include "base/registry.h"
#include "base/system.h"
#include "base/text.h"
#include "packrunner/confirmation.h"
#include "packrunner/extraction.h"
#include "packrunner/running_programs.h"
#include "packrunner/system_gate.h"
#include "packrunner/update_decision.h"

namespace kw {

PackageRunner::PackageRunner(QZInstCommandLine commandLine, std::string tempFolder)
    : commandLine_(std::move(commandLine)), tempFolder_(std::move(tempFolder)) {}

void PackageRunner::Run() {
    SYSTEMTIME start;
    GetLocalTime(&start);
    const RunnerResult result = OfferPackage();
    // After a start the launcher runs from the work folder, and the clean-up tool removes it. A wizard that was turned
    // away removes it too, as the package's scenario asks, and may still run from it.
    if (result != RunnerResult::Started && !leftToWizard_ && !workFolder_.empty()) RemoveTree(workFolder_);
    WriteResultLog(tempFolder_, FormatLogTime(start), commandLine_, result);
    ShowFailure(result);
}

RunnerResult PackageRunner::OfferPackage() {
    // Unpacked for a wizard that refuses to start, the package would stay in the temporary folder at every logon.
    if (!WizardRunsOn(QueryWindowsVersion())) return RunnerResult::UnsupportedSystem;
    if (commandLine_.infoFilePath.empty()) return RunnerResult::SyntaxError;
    WaitInstallNowClear();
    if (!PathExists(commandLine_.infoFilePath)) return RunnerResult::NoInfoFile;
    const auto package = ReadPackageInfo(commandLine_.infoFilePath);
    if (!package) return RunnerResult::InvalidInfo;
    if (package->version != kPackageFormatVersion) return RunnerResult::WrongFormat;

    InstalledProducts installed = ReadInstalledProducts();
    const Update update = DecideUpdate(*package, installed, commandLine_.newInstallMode);
    if (update == Update::None) return RunnerResult::NotNeeded;
    // The wizard would refuse to run beside another install, and leave the unpacked package behind.
    if (IsInstallRunning()) return RunnerResult::InstallRunning;

    if (installed.client.name.empty()) installed.client.name = FindClientProductName(CommonProgramsFolder());
    const Confirmation confirmation = MakeConfirmation(update, *package, installed);
    productTitle_ = confirmation.title;
    if (ShowBox(confirmation.question, MB_ICONINFORMATION | MB_YESNO) != IDYES) return RunnerResult::Declined;
    agreed_ = true;

    if (ConflictsWithOldProduct(*package, installed) && IsOldProductInstalled()) return RunnerResult::OldProduct;
    return InstallPackage(package->variant.type, installed);
}

RunnerResult PackageRunner::InstallPackage(PackageType type, const InstalledProducts& installed) {
    // Asked again after each step that waits for the user, who may have started another install meanwhile.
    if (IsInstallRunning()) return RunnerResult::InstallRunning;
    RemoveLeftovers();
    if (!CreateWorkFolder()) return RunnerResult::CopyFailed;
    // Named after the work folder, since runs that overlap, such as those of two packages at one logon, must
    // each unpack the archive that they copied.
    const std::string archiveCopy = workFolder_ + ".dat";
    if (!CopyPackage(archiveCopy)) return RunnerResult::CopyFailed;
    const bool extracted = ExtractPackage(archiveCopy, workFolder_, productTitle_);
    RemoveEntry(archiveCopy);
    if (!extracted) return RunnerResult::ExtractionFailed;
    if (!WaitRunningApps(type, installed)) return RunnerResult::AppsRunning;
    if (IsInstallRunning()) return RunnerResult::InstallRunning;
    return StartSetup();
}

namespace {

constexpr int kWorkFolderNames = 100;

std::string WorkFolderName(const std::string& tempFolder, int attempt) {
    return JoinPath(tempFolder, "QZInst") + (attempt == 0 ? "" : std::to_string(attempt - 1));
}

/// Whether the run that waits for a reboot goes on from this folder: its launcher is registered to start from there,
/// and the folder must stay until it does.
bool IsContinuationFolder(const std::string& folder) {
    constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    for (const std::string& key : {std::string(kRunKey), std::string(kRunKey) + "Once"}) {
        const std::string command = RegistryKey::Open(HKEY_LOCAL_MACHINE, key, KEY_READ).Text(kLauncherFile);
        const std::vector<std::string> words = SplitArguments(command);
        if (words.empty() || !EqualsNoCase(FileNameOf(words.front()), kLauncherFile)) continue;
        // The wizard registers the folder as it knew it, which may be a short name or another spelling of this one.
        if (IsSameFileOrFolder(FolderOf(words.front()), folder)) return true;
    }
    return false;
}

}  // namespace

// A run that was killed while it unpacked, or whose wizard crashed or was declined, leaves its work folder, the copy
// of its archive and with them any scrambled account. Nothing removes them at the boot, and each would keep its name
// until none is free and no package can be offered any more.
void PackageRunner::RemoveLeftovers() const {
    for (int attempt = 0; attempt < kWorkFolderNames; ++attempt) {
        const std::string folder = WorkFolderName(tempFolder_, attempt);
        const std::string archiveCopy = folder + ".dat";
        // A file of the same name is none of ours.
        const bool isFolder = IsFolder(folder);
        if (!isFolder && !IsFile(archiveCopy)) continue;
        if (IsWorkFolderInUse(folder) || IsContinuationFolder(folder)) continue;
        // The folder goes last, since another run may take the name as soon as it is free. What cannot be removed
        // keeps its name, and the run takes another.
        if (IsFile(archiveCopy)) RemoveEntry(archiveCopy);
        if (isFolder) RemoveTree(folder);
    }
}

bool PackageRunner::CreateWorkFolder() {
    for (int attempt = 0; attempt < kWorkFolderNames; ++attempt) {
        const std::string folder = WorkFolderName(tempFolder_, attempt);
        // A copy of an archive that could not be removed is copied over, or, held by another program, fails the copy
        // this once.
        if (PathExists(folder)) continue;
        // Marked before it is made, so that no other run takes it for one that was left behind. Another runner may
        // be about to take the name.
        KernelHandle mark(CreateMutexA(nullptr, FALSE, WorkFolderMarkName(folder).c_str()));
        if (!mark || GetLastError() == ERROR_ALREADY_EXISTS) continue;
        if (!CreateDirectoryA(folder.c_str(), nullptr)) {
            if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
            return false;
        }
        workFolder_ = folder;
        workFolderMark_ = std::move(mark);
        return true;
    }
    return false;
}

// The shell's copy shows its progress, which matters for a large package on a slow network.
bool PackageRunner::CopyPackage(const std::string& target) const {
    const std::string source = FolderOf(AbsolutePath(commandLine_.infoFilePath)) + kPackageArchiveFile;
    // The shell would copy a folder of that name whole, and the extraction would leave it behind. Onto a folder it
    // would copy the archive into that.
    if (!IsFile(source) || IsFolder(target)) return false;

    // Each of these is a list of paths that ends with an empty one.
    const std::string from = source + '\0';
    const std::string to = target + '\0';
    SHFILEOPSTRUCTA copy{
        .wFunc = FO_COPY, .pFrom = from.c_str(), .pTo = to.c_str(), .fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR};
    // A copy that the user stopped may give 0 all the same.
    if (SHFileOperationA(&copy) != 0 || copy.fAnyOperationsAborted) {
        // Half a copy would keep a full disk full, and leave no room for the log's line.
        RemoveEntry(target);
        return false;
    }
    SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHA, tempFolder_.c_str(), nullptr);
    return true;
}

bool PackageRunner::WaitRunningApps(PackageType type, const InstalledProducts& installed) const {
    while (true) {
        const std::vector<std::string> names = CollectRunningApps(RunningProgramFiles(), type, installed);
        if (names.empty()) return true;
        const std::string question =
            LoadOwnString(IDS_APPS_RUNNING) + "\n\n" + Join(names, "\n") + "\n\n" + LoadOwnString(IDS_CLOSE_APPS);
        if (ShowBox(question, MB_ICONWARNING | MB_YESNO) != IDYES) {
            ShowBox(LoadOwnString(IDS_AGAIN_AT_LOGON), MB_ICONINFORMATION);
            return false;
        }
    }
}

namespace {

bool LauncherFailed(HANDLE launcher) {
    DWORD code = 0;
    return GetExitCodeProcess(launcher, &code) && code != 0;
}

}  // namespace

// Packages of one size, started at one logon, all pass the last look before any of their wizards takes the guard.
// So the start counts only once the wizard has the guard; one that is turned away ends the run as the look would.
RunnerResult PackageRunner::StartSetup() {
    // The launcher ends only once its wizard has told, or has ended. One that could not wait, as when the shell gave it
    // no process of the wizard's, or an instance under another account that may not open the events, leaves its
    // wizard this time to try for the guard.
    constexpr DWORD kWizardStartMilliseconds = 10000;
    const KernelHandle held = CreateClaimReport(workFolder_, GuardClaim::Held);
    const KernelHandle turnedAway = CreateClaimReport(workFolder_, GuardClaim::TurnedAway);
    const KernelHandle refused = CreateClaimReport(workFolder_, GuardClaim::Refused);
    const KernelHandle launcher = StartProcess(JoinPath(workFolder_, kLauncherFile), "", workFolder_);
    if (!launcher) return RunnerResult::StartFailed;
    if (!held || !turnedAway || !refused) return RunnerResult::Started;
    const HANDLE waits[] = {held.Get(), turnedAway.Get(), refused.Get(), launcher.Get()};
    constexpr DWORD kLauncherEnded = WAIT_OBJECT_0 + 3;
    DWORD woken = WaitForMultipleObjects(4, waits, FALSE, INFINITE);
    if (woken == kLauncherEnded) woken = WaitForMultipleObjects(3, waits, FALSE, kWizardStartMilliseconds);
    // The wizard shows why, and may still run from the folder; what it leaves goes before a later run's start.
    if (woken == WAIT_OBJECT_0 + 1 || woken == WAIT_OBJECT_0 + 2) leftToWizard_ = true;
    if (woken == WAIT_OBJECT_0 + 1) return RunnerResult::InstallRunning;
    if (woken == WAIT_OBJECT_0 + 2) return RunnerResult::StartFailed;
    if (woken == WAIT_OBJECT_0) return RunnerResult::Started;
    // No word: a launcher that refused the start itself, such as Vista's beside a run that waits for the next logon,
    // or one that could not start the wizard, says so only by its exit code.
    return LauncherFailed(launcher.Get()) ? RunnerResult::StartFailed : RunnerResult::Started;
}

void PackageRunner::ShowFailure(RunnerResult result) const {
    using enum RunnerResult;
    if (result == CopyFailed || result == ExtractionFailed || result == StartFailed) {
        ShowBox(ResultText(result), MB_ICONERROR);
    } else if (result == InstallRunning && agreed_) {
        ShowBox(ResultText(result) + "\n" + LoadOwnString(IDS_AGAIN_AT_LOGON), MB_ICONINFORMATION);
    } else if (result == OldProduct) {
        ShowBox(Substitute(LoadOwnString(IDS_OLD_PRODUCT_FOUND), LoadOwnString(IDS_OLD_PRODUCT_NAME)) + "\n" +
                    LoadOwnString(IDS_UNINSTALL_OLD_PRODUCT),
                MB_ICONWARNING);
    }
}

int PackageRunner::ShowBox(const std::string& text, UINT style) const {
    return MessageBoxA(nullptr, text.c_str(), productTitle_.c_str(), style);
}

}  // namespace kw
