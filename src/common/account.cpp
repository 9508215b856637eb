#include "common/account.h"

#include <algorithm>
#include <span>
#include <vector>

#include "base/text.h"

namespace kw {
namespace {

const wchar_t* NullIfEmpty(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

}  // namespace

std::optional<bool> TokenHasAdministrators() {
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive())) return {};
    DWORD size = 0;
    GetTokenInformation(token.Get(), TokenGroups, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token.Get(), TokenGroups, buffer.data(), size, &size)) return {};

    SID_IDENTIFIER_AUTHORITY authority = {SECURITY_NT_AUTHORITY};
    Owned<PSID, FreeSid> administrators;
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  administrators.Receive())) {
        return {};
    }
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
    return std::ranges::any_of(std::span(&groups->Groups[0], groups->GroupCount),
                               [&](const auto& group) { return EqualSid(group.Sid, administrators.Get()); });
}

KernelHandle StartProcessWithLogon(const Credentials& account, const LogonCommand& command) {
    // NT 4.0 has no such export, and a static import would stop the program from loading.
    const Library advapi("advapi32.dll");
    const auto createProcess = advapi.Find<decltype(&CreateProcessWithLogonW)>("CreateProcessWithLogonW");
    if (!createProcess) return {};

    STARTUPINFOW startup{sizeof startup};
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWDEFAULT;
    PROCESS_INFORMATION process{};
    if (!createProcess(ToWide(account.user).c_str(), NullIfEmpty(ToWide(account.domain)),
                       ToWide(account.password).c_str(), command.logonFlags, NullIfEmpty(ToWide(command.program)),
                       ToWide(command.commandLine).data(), command.creationFlags, nullptr,
                       NullIfEmpty(ToWide(command.folder)), &startup, &process)) {
        return {};
    }
    CloseHandle(process.hThread);
    return KernelHandle(process.hProcess);
}

}  // namespace kw
