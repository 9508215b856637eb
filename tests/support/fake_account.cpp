#include "support/fake_account.h"

namespace kw {
namespace {

/// Marks the processes that run "under the other account"; their children inherit it as they would a token.
constexpr char kOtherAccountVariable[] = "KW_TEST_OTHER_ACCOUNT";

RegistryKey OpenKey() {
    return RegistryKey::Create(HKEY_CURRENT_USER, test::kFakeAccountKey, KEY_READ | KEY_WRITE);
}

bool Answer(const char* question) {
    return OpenKey().Number(question).value_or(TRUE);
}

bool RunsAsOtherAccount() {
    return GetEnvironmentVariableA(kOtherAccountVariable, nullptr, 0) != 0;
}

bool Record(const Credentials& account, const LogonCommand& command) {
    const RegistryKey key = OpenKey();
    return key.SetText("User", account.user) && key.SetText("Domain", account.domain) &&
           key.SetText("Password", account.password) && key.SetText("Program", command.program) &&
           key.SetText("CommandLine", command.commandLine) && key.SetText("Folder", command.folder) &&
           key.SetNumber("LogonFlags", command.logonFlags) && key.SetNumber("CreationFlags", command.creationFlags) &&
           key.SetNumber("Logons", key.Number("Logons").value_or(0) + 1);
}

const char* NullIfEmpty(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

}  // namespace

std::optional<bool> TokenHasAdministrators() {
    return Answer(RunsAsOtherAccount() ? "OtherIsAdmin" : "UserIsAdmin");
}

KernelHandle StartProcessWithLogon(const Credentials& account, const LogonCommand& command) {
    if (!Record(account, command) || !Answer("LogonSucceeds")) {
        SetLastError(ERROR_LOGON_FAILURE);
        return {};
    }
    const bool wasOther = RunsAsOtherAccount();
    SetEnvironmentVariableA(kOtherAccountVariable, "1");
    std::string commandLine = command.commandLine;
    STARTUPINFOA startup{sizeof startup};
    PROCESS_INFORMATION process{};
    CreateProcessA(NullIfEmpty(command.program), commandLine.data(), nullptr, nullptr, FALSE, command.creationFlags,
                   nullptr, NullIfEmpty(command.folder), &startup, &process);
    const LastErrorGuard lastError;
    const KernelHandle thread(process.hThread);
    if (!wasOther) SetEnvironmentVariableA(kOtherAccountVariable, nullptr);
    return KernelHandle(process.hProcess);
}

}  // namespace kw
