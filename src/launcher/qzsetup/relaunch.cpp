#include "launcher/qzsetup/relaunch.h"

#include <iterator>

#include "base/handle.h"
#include "common/run_process.h"
#include "launcher/qzsetup/folder_grant.h"

namespace kw {
namespace {

constexpr char kLauncherEvent[] = "Tarvo_Kumquel_TvSetup";
/// Setting the event is the second instance's last act, so this is only a bound.
constexpr DWORD kExitMilliseconds = 60'000;

KernelHandle CreateLauncherEvent() {
    // A null DACL, because the instance that sets the event runs under another account.
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE)) {
        return {};
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, TRUE};
    return KernelHandle(CreateEventA(&attributes, FALSE, FALSE, kLauncherEvent));
}

LauncherExit AwaitSecondInstance(HANDLE event, HANDLE process) {
    const HANDLE signs[] = {event, process};
    if (WaitForMultipleObjects(std::size(signs), signs, FALSE, INFINITE) != WAIT_OBJECT_0) return LauncherExit::Failed;

    // The event is also set when the wizard could not be started. Only the exit code tells.
    DWORD code = 0;
    if (WaitForSingleObject(process, kExitMilliseconds) == WAIT_OBJECT_0) GetExitCodeProcess(process, &code);
    return code == 0 ? LauncherExit::Done : LauncherExit::Failed;
}

}  // namespace

std::optional<LauncherExit> RelaunchAsScenarioUser(const LauncherSettings& settings, const std::string& folder,
                                                   const Credentials& account) {
    const FolderReadGrant grant(folder, account);
    const KernelHandle event = CreateLauncherEvent();
    WaitServiceRunning(kSecondaryLogonService);
    const KernelHandle process = StartProcessWithLogon(account, RelaunchCommand(settings, folder));
    if (!process) return {};
    return event ? AwaitSecondInstance(event.Get(), process.Get()) : LauncherExit::Failed;
}

void SignalLauncherEvent() {
    const KernelHandle event(OpenEventA(EVENT_MODIFY_STATE, FALSE, kLauncherEvent));
    if (event) SetEvent(event.Get());
}

}  // namespace kw
