#include "common/run_keys.h"

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"
#include "base/registry.h"
#include "base/text.h"
#include "common/os_version.h"

namespace kw {
namespace {

constexpr char kProductKey[] = "SOFTWARE\\TARVO\\VRX\\KW";
constexpr char kAuthorityKey[] = "SOFTWARE\\TARVO\\VRX\\KW\\Authority";
constexpr char kContinuationMark[] = "Continuation";

RegistryKey OpenMachineKey(const char* path, REGSAM access) {
    return RegistryKey::Open(HKEY_LOCAL_MACHINE, path, access);
}

}  // namespace

bool WriteAuthority(const AuthorityRecord& record) {
    const RegistryKey key = RegistryKey::Create(HKEY_LOCAL_MACHINE, kAuthorityKey, KEY_WRITE);
    return key.SetText("AnotherAuthority", record.anotherAuthority) && key.SetText("Domain", record.domain) &&
           key.SetText("Username", record.username) && key.SetText("Password", record.password);
}

AuthorityRecord ReadAuthority() {
    const RegistryKey key = OpenMachineKey(kAuthorityKey, KEY_READ);
    return {key.Text("AnotherAuthority"), key.Text("Domain"), key.Text("Username"), key.Text("Password")};
}

bool DeleteAuthority() {
    return OpenMachineKey(kProductKey, KEY_WRITE).DeleteSubKey("Authority");
}

bool WriteContinuationMark(const std::string& scenarioCopy) {
    return RegistryKey::Create(HKEY_LOCAL_MACHINE, kProductKey, KEY_WRITE).SetText(kContinuationMark, scenarioCopy);
}

std::string ReadContinuationMark() {
    return OpenMachineKey(kProductKey, KEY_READ).Text(kContinuationMark);
}

bool DeleteContinuationMark() {
    return OpenMachineKey(kProductKey, KEY_WRITE).DeleteValue(kContinuationMark);
}

bool IsContinuationPending(const std::string& scenarioCopy) {
    const std::string mark = ReadContinuationMark();
    return !mark.empty() && EqualsNoCase(AbsolutePath(mark), AbsolutePath(scenarioCopy));
}

bool IsAnyContinuationPending() {
    const std::string mark = ReadContinuationMark();
    // Vista runs RunOnce only for administrators, so the run is started from Run there.
    const char* key = IsVistaClient() ? kRunKey : kRunOnceKey;
    const std::string command = OpenMachineKey(key, KEY_READ).Text(kContinuationValue);
    // The launcher of an image that is gone, such as one on removed media or in a temporary folder that was cleaned,
    // starts nothing, and a run waiting for it would hold every later install back for good. One that this session
    // cannot reach, on another session's mapped drive or on a share that is down or closed to this user, may still
    // start the run at its logon.
    const std::vector<std::string> words = SplitArguments(command);
    const auto reachable = [](const std::string& path) { return QueryPresence(path) != FilePresence::Missing; };
    return !mark.empty() && !words.empty() && reachable(words.front()) && reachable(mark);
}

bool IsContinuationFrom(const std::string& imageFolder) {
    const char* key = IsVistaClient() ? kRunKey : kRunOnceKey;
    const std::string command = OpenMachineKey(key, KEY_READ).Text(kContinuationValue);
    // The registration quotes the launcher's path; the image may be named otherwise here, by a mapped drive, a
    // share's own name or a short name.
    const size_t end = command.starts_with('"') ? Find(command, "\"", 1) : std::string::npos;
    if (end == std::string::npos) return false;
    const std::string launcher = command.substr(1, end - 1);
    return EqualsNoCase(FileNameOf(launcher), kContinuationValue) &&
           IsSameFileOrFolder(FolderOf(launcher), imageFolder);
}

bool WriteRunValue(const std::string& name, const std::string& commandLine) {
    return OpenMachineKey(kRunKey, KEY_ALL_ACCESS).SetText(name, commandLine);
}

bool WriteRunOnceValue(const std::string& name, const std::string& commandLine) {
    return OpenMachineKey(kRunOnceKey, KEY_ALL_ACCESS).SetText(name, commandLine);
}

bool DeleteRunValue(const std::string& name) {
    return OpenMachineKey(kRunKey, KEY_ALL_ACCESS).DeleteValue(name);
}

bool DeleteRunOnceValue(const std::string& name) {
    return OpenMachineKey(kRunOnceKey, KEY_ALL_ACCESS).DeleteValue(name);
}

bool RunValueExists(const std::string& name) {
    return OpenMachineKey(kRunKey, KEY_READ).HasValue(name);
}

bool RunOnceValueExists(const std::string& name) {
    return OpenMachineKey(kRunOnceKey, KEY_READ).HasValue(name);
}

bool SetRunKeyAccess(const std::string& account, REGSAM access, AccessChange change) {
    return SetRegKeyAccountAccess(kRunKey, account, access, change);
}

bool SetRunOnceKeyAccess(const std::string& account, REGSAM access, AccessChange change) {
    return SetRegKeyAccountAccess(kRunOnceKey, account, access, change);
}

}  // namespace kw
