#include "base/install_guard.h"

#include <cstdint>
#include <vector>

#include "base/access_list.h"
#include "base/file.h"
#include "base/handle.h"
#include "base/path.h"
#include "base/registry.h"
#include "base/text.h"

namespace kw {
namespace {

constexpr char kGuardName[] = "TARVO_KITWRIGHT";

bool IsNt4TerminalServer(const WindowsVersion& windows) {
    if (windows.release != WindowsRelease::Nt4) return false;
    const RegistryKey key =
        RegistryKey::Open(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\ProductOptions", KEY_READ);
    return ListContainsNoCase(key.TextList("ProductSuite"), "Terminal Server");
}

bool KnowsGlobalNames(const WindowsVersion& windows, bool isNt4TerminalServer) {
    constexpr DWORD kWindows2000 = 5;
    switch (windows.release) {
        case WindowsRelease::Win95:
        case WindowsRelease::Win98:
        case WindowsRelease::Me: return false;
        case WindowsRelease::Nt4: return isNt4TerminalServer;
        // A later system, or one before NT 4.0.
        case WindowsRelease::Other: return windows.major >= kWindows2000;
        default: return true;
    }
}

bool IsMarkHeld(const std::string& name) {
    const KernelHandle mark(OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()));
    // The mark of another user is there too, though its owner lets nobody else open it.
    return mark || GetLastError() == ERROR_ACCESS_DENIED;
}

/// A name for every spelling of the folder's name in letter case, with or without its last backslash.
std::string SpelledMarkName(std::string_view folder) {
    // A mutex's name may hold no backslash of its own, and a path may be longer than a name can be.
    uint32_t hash = 2166136261U;
    for (const char byte : ToUpper(WithoutBackslash(folder))) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619U;
    }
    return InstallGuardName() + "_IMAGE_" + std::to_string(hash);
}

}  // namespace

std::string InstallGuardName(const WindowsVersion& windows, bool isNt4TerminalServer) {
    return KnowsGlobalNames(windows, isNt4TerminalServer) ? std::string("Global\\") + kGuardName : kGuardName;
}

std::string InstallGuardName() {
    const WindowsVersion windows = QueryWindowsVersion();
    return InstallGuardName(windows, IsNt4TerminalServer(windows));
}

std::optional<KernelHandle> ClaimInstallGuard() {
    SetLastError(ERROR_SUCCESS);
    KernelHandle guard(CreateMutexA(nullptr, FALSE, InstallGuardName().c_str()));
    // Access is denied when the mutex is another user's. Our handle would keep the mutex alive after the other
    // install has gone.
    if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_ACCESS_DENIED) return std::nullopt;
    return guard;
}

bool IsInstallRunning() {
    const KernelHandle guard(OpenMutexA(SYNCHRONIZE, FALSE, InstallGuardName().c_str()));
    // The guard of another user is there too, though its owner lets nobody else open it.
    return guard || GetLastError() == ERROR_ACCESS_DENIED;
}

std::string ImageMarkName(std::string_view imageFolder) {
    // A mapped drive, a share's own name or a short name may all name the image's folder, and the wizard that runs
    // from it knows only one of them.
    if (const auto identity = QueryFileIdentity(std::string(imageFolder))) {
        return InstallGuardName() + "_IMAGE_" + std::to_string(identity->volume) + "_" +
               std::to_string(identity->indexHigh) + "_" + std::to_string(identity->indexLow);
    }
    return SpelledMarkName(imageFolder);
}

bool IsImageInUse(const std::string& imageFolder) {
    // Without what the folder is, the wizard that runs may be using it under another name.
    if (!QueryFileIdentity(imageFolder)) return IsInstallRunning() || IsMarkHeld(ImageMarkName(imageFolder));
    return IsMarkHeld(ImageMarkName(imageFolder));
}

std::string ClaimReportName(std::string_view imageFolder, GuardClaim claim) {
    switch (claim) {
        case GuardClaim::Held: return ImageMarkName(imageFolder) + "_HELD";
        case GuardClaim::TurnedAway: return ImageMarkName(imageFolder) + "_TURNEDAWAY";
        default: return ImageMarkName(imageFolder) + "_REFUSED";
    }
}

KernelHandle CreateClaimReport(std::string_view imageFolder, GuardClaim claim) {
    const std::optional<Sid> user = ProcessUserSid();
    if (!user) return {};
    constexpr ACCESS_MASK kReport = EVENT_MODIFY_STATE | SYNCHRONIZE;
    std::vector<BYTE> list = BuildAccessList({
        MakeAllowedEntry(*user, kReport, 0),
        MakeAllowedEntry(NtAuthoritySid({SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}), kReport, 0),
        MakeAllowedEntry(NtAuthoritySid({SECURITY_LOCAL_SYSTEM_RID}), kReport, 0),
    });
    SECURITY_DESCRIPTOR descriptor;
    if (list.empty() || !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<ACL*>(list.data()), FALSE)) {
        return {};
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    KernelHandle report(CreateEventA(&attributes, TRUE, FALSE, ClaimReportName(imageFolder, claim).c_str()));
    // Left set by a runner of the same folder that has ended.
    if (report) ResetEvent(report.Get());
    return report;
}

void ReportClaim(std::string_view imageFolder, GuardClaim claim) {
    const KernelHandle report(OpenEventA(EVENT_MODIFY_STATE, FALSE, ClaimReportName(imageFolder, claim).c_str()));
    if (report) SetEvent(report.Get());
}

std::string WorkFolderMarkName(std::string_view workFolder) {
    // Taken before the folder exists, when the system cannot yet tell what it is; every runner of the user spells
    // its work folders alike, from the same temporary folder.
    return SpelledMarkName(workFolder) + "_UNPACKED";
}

bool IsWorkFolderInUse(const std::string& workFolder) {
    if (IsImageInUse(workFolder)) return true;
    const KernelHandle mark(OpenMutexA(SYNCHRONIZE, FALSE, WorkFolderMarkName(workFolder).c_str()));
    return mark || GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace kw
