#include "common/run_process.h"

#include "base/message_loop.h"
#include "base/path.h"
#include "base/process.h"
#include "base/service.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/messages.h"
#include "common/os_version.h"

namespace kw {
namespace {

bool HasProgramEnding(std::string_view word) {
    if (word.ends_with('"')) word.remove_suffix(1);
    return word.ends_with(".EXE") || word.ends_with(".BAT");
}

/// The length of the program in a trimmed, upper-cased command; 0 when it has no known ending.
size_t ProgramLength(std::string_view command) {
    // Nothing inside the quotes, such as a folder "old.exe files", can end a quoted program.
    const size_t closingQuote = command.starts_with('"') ? Find(command, "\"", 1) : kNotFound;
    for (size_t end = closingQuote == kNotFound ? 1 : closingQuote + 1; end <= command.size(); ++end) {
        if ((end == command.size() || command[end] == ' ') && HasProgramEnding(command.substr(0, end))) return end;
    }
    return 0;
}

void EnableShutdownPrivilege() {
    KernelHandle token;
    TOKEN_PRIVILEGES privileges{1, {{{}, SE_PRIVILEGE_ENABLED}}};
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive()) &&
        LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
        AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
    }
}

}  // namespace

DWORD RunProcess(std::string_view program, std::string_view arguments, Wait wait) {
    const KernelHandle process = StartProcess(program, arguments);
    if (!process) return GetLastError();
    if (wait == Wait::UntilEnd) WaitPumping(process.Get(), WM_KW_STOPWAIT);
    return ERROR_SUCCESS;
}

bool RunAsUser(const Credentials& account, const std::string& commandLine) {
    WaitServiceRunning(kSecondaryLogonService);
    const LogonCommand command{
        .commandLine = commandLine,
        .folder = GetAppContext().GetProgramFolder(),
        .logonFlags = LOGON_WITH_PROFILE,
        .creationFlags = CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP | CREATE_NEW_CONSOLE,
    };
    return static_cast<bool>(StartProcessWithLogon(account, command));
}

bool WaitServiceRunning(const std::string& name) {
    const ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, GENERIC_READ));
    const ServiceHandle service(manager ? OpenServiceA(manager.Get(), name.c_str(), GENERIC_READ) : nullptr);
    for (int attempt = 0; service && attempt < kServiceAttempts; ++attempt) {
        const auto status = WaitForServiceState(service.Get(), SERVICE_RUNNING);
        if (!status) return false;
        if (status->dwCurrentState == SERVICE_RUNNING) return true;
        if (status->dwWin32ExitCode != NO_ERROR && !IsServiceNotReadyYet(status->dwWin32ExitCode)) return false;
        Sleep(kServiceRetryMilliseconds);
    }
    return false;
}

bool RebootSystem() {
    if (GetOsVersionInfo().GetOsKind() != OsKind::Win9x) EnableShutdownPrivilege();
    return ExitWindowsEx(EWX_REBOOT, 0);
}

bool RebootOrAskAgain(HWND owner) {
    while (!RebootSystem()) {
        if (ShowAppMessage(owner, IDS_INFO_REBOOT_FAILED, MB_RETRYCANCEL | MB_ICONQUESTION) == IDCANCEL) return false;
    }
    return true;
}

std::string CommandProgramPart(std::string_view command) {
    const std::string upper = ToUpper(Trim(command));
    const size_t length = ProgramLength(upper);
    return length == 0 ? std::string(command) : upper.substr(0, length);
}

std::string CommandArgumentsPart(std::string_view command) {
    const size_t length = ProgramLength(ToUpper(Trim(command)));
    return length == 0 ? "" : TrimLeft(command).substr(length);
}

std::string MakeFullPath(std::string_view path, std::string_view baseFolder) {
    std::string plain = Unquote(path);
    if (HasDriveOrShare(plain)) return plain;
    if (plain.starts_with('\\')) plain.erase(0, 1);
    return (baseFolder.empty() ? GetAppContext().GetProgramFolder() : std::string(baseFolder)) + plain;
}

}  // namespace kw
