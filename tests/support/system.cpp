#include "support/system.h"

#include <cctype>
#include <cstdlib>

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"
#include "base/registry.h"
#include "base/text.h"

namespace kw::test {
namespace {

constexpr char kRoleVariable[] = "KW_TEST_ROLE";

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > milliseconds) return false;
        Sleep(20);
    }
    return true;
}

std::string BuildPath(std::string_view relative) {
    return JoinPath(AbsolutePath(KW_BUILD_FOLDER), relative);
}

std::string SourcePath(std::string_view relative) {
    return JoinPath(AbsolutePath(KW_SOURCE_FOLDER), relative);
}

std::string NewFolder() {
    REQUIRE(CreateFolders("C:\\tests"));
    for (int number = 1;; ++number) {
        const std::string folder = "C:\\tests\\" + std::to_string(number) + " 表\\";
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
        REQUIRE(PathExists(folder));
    }
}

std::string PutFile(const std::string& path, std::string_view bytes) {
    CAPTURE(path);
    REQUIRE(CreateFolders(FolderOf(path)));
    REQUIRE(WriteFileBytes(path, bytes));
    return path;
}

std::string FileBytes(const std::string& path) {
    CAPTURE(path);
    // A file that another process has just renamed into place is still locked by that for a moment.
    std::optional<std::string> bytes;
    REQUIRE(WaitUntil([&] { return (bytes = ReadFileBytes(path)) || !PathExists(path); }));
    REQUIRE(bytes.has_value());
    return std::move(*bytes);
}

void CopyTree(const std::string& from, const std::string& to) {
    CAPTURE(from);
    const auto entries = ListFolder(from);
    REQUIRE(entries.has_value());
    REQUIRE(CreateFolders(to));
    for (const FolderEntry& entry : *entries) {
        const std::string source = JoinPath(from, entry.name);
        const std::string target = JoinPath(to, entry.name);
        if (entry.IsFolder()) {
            CopyTree(source, target);
        } else {
            REQUIRE(CopyFileA(source.c_str(), target.c_str(), FALSE));
        }
    }
}

int RunOnHost(const std::string& folder, std::string_view command) {
    using Spawn = LONG(WINAPI*)(const char* const arguments[], int wait);
    const auto spawn = Library("ntdll.dll").Find<Spawn>("__wine_unix_spawnvp");
    REQUIRE((spawn != nullptr));
    const std::string script = "cd \"$1\" && " + std::string(command);
    const std::string hostFolder = HostPath(folder);
    const char* const arguments[] = {"/bin/sh", "-c", script.c_str(), "sh", hostFolder.c_str(), nullptr};
    return spawn(arguments, TRUE);
}

std::string HostPath(const std::string& path) {
    using Convert = char* (*)(const wchar_t*);
    const auto convert = Library("kernel32.dll").Find<Convert>("wine_get_unix_file_name");
    char* converted = convert ? convert(ToWide(path).c_str()) : nullptr;
    REQUIRE(converted != nullptr);
    std::string hostPath = converted;
    HeapFree(GetProcessHeap(), 0, converted);
    return hostPath;
}

void MakeFolderLink(const std::string& link, const std::string& target) {
    REQUIRE(RunOnHost(FolderOf(link), "ln -s '" + HostPath(target) + "' '" + HostPath(link) + "'") == 0);
}

std::string RootDriveSpelling(const std::string& folder) {
    const std::string host = HostPath(folder);
    std::wstring wide(host.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, host.data(), static_cast<int>(host.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return WithBackslash("Z:" + ReplaceAll(ToAnsi(wide), "/", "\\"));
}

std::string ShortSpelling(const std::string& folder) {
    char shortName[MAX_PATH] = {};
    const DWORD length = GetShortPathNameA(folder.c_str(), shortName, MAX_PATH);
    REQUIRE((length > 0 && length < MAX_PATH));
    return WithBackslash(shortName);
}

std::string MapDrive(char letter, const std::string& folder) {
    const std::string drive = std::string(1, letter) + ":";
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const std::string link = "\"$WINEPREFIX/dosdevices/" + std::string(1, lower) + ":\"";
    REQUIRE(RunOnHost(folder, "rm -f " + link + " && ln -s \"$PWD\" " + link) == 0);
    REQUIRE(WaitUntil([&] { return IsFolder(drive + "\\"); }));
    return drive + "\\";
}

std::string AbsentDrive() {
    // From the end of the alphabet, away from the letters that tests map.
    for (char letter = 'Y'; letter > 'D'; --letter) {
        const std::string root = std::string(1, letter) + ":\\";
        if (GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR) return root;
    }
    FAIL("every drive letter is taken");
    return {};
}

void PutFilesBeyondAnsi(const std::string& folder) {
    REQUIRE(CreateFolders(folder));
    const std::wstring top = L"\\\\?\\" + ToWide(WithoutBackslash(AbsolutePath(folder)));
    std::wstring deep = top;
    for (int level = 0; level < 6; ++level) {
        deep += L"\\" + std::wstring(60, L'd');
        REQUIRE(CreateDirectoryW(deep.c_str(), nullptr));
    }
    REQUIRE(deep.size() > MAX_PATH);
    for (const std::wstring& inside : {top, deep}) {
        for (const wchar_t* name : {L"\\한국어.txt", L"\\euro\u20ac.txt", L"\\plain.txt"}) {
            REQUIRE(KernelHandle(CreateFileW((inside + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                             FILE_ATTRIBUTE_READONLY, nullptr)));
        }
    }
}

void MakeFullFile(const std::string& path) {
    REQUIRE(RunOnHost(FolderOf(path), "ln -sf /dev/full '" + FileNameOf(path) + "'") == 0);
}

void SetTempFolder(const std::string& folder) {
    REQUIRE(SetEnvironmentVariableA("TMP", folder.c_str()));
}

Process::Process(const std::string& program, std::string_view arguments, const std::string& folder) {
    // Wine starts its desktop when a process first needs it. Having it now keeps this process, which will look for
    // the child's windows, from racing the child for that.
    GetDesktopWindow();
    handle_ = StartProcess(program, arguments, folder);
    REQUIRE_MESSAGE(handle_.Get(), "cannot start ", program);
}

Process::Process(DWORD id) : handle_(OpenProcess(PROCESS_ALL_ACCESS, FALSE, id)) {
    REQUIRE_MESSAGE(handle_.Get(), "cannot open process ", id);
}

Process::~Process() {
    if (handle_) Kill();
}

bool Process::IsRunning() const {
    return WaitForSingleObject(handle_.Get(), 0) == WAIT_TIMEOUT;
}

DWORD Process::WaitForExit(DWORD milliseconds) const {
    REQUIRE_MESSAGE(WaitForSingleObject(handle_.Get(), milliseconds) == WAIT_OBJECT_0, "the process did not end");
    DWORD code = 0;
    GetExitCodeProcess(handle_.Get(), &code);
    return code;
}

void Process::Kill() const {
    if (TerminateProcess(handle_.Get(), ERROR_PROCESS_ABORTED)) WaitForSingleObject(handle_.Get(), kDeadline);
}

std::string NativeSystemFolder() {
    BOOL redirected = FALSE;
    if (!IsWow64Process(GetCurrentProcess(), &redirected) || !redirected) return SystemFolder();
    return JoinPath(WindowsFolder(), "Sysnative\\");
}

void SetWindowsVersion(const std::string& version) {
    REQUIRE(RegistryKey::Create(HKEY_CURRENT_USER, "Software\\Wine", KEY_WRITE).SetText("Version", version));
}

Process StartCopyOfTest(const std::string& role, const std::string& folder) {
    const std::string program = folder.empty() ? ProgramPath() : folder + FileNameOf(ProgramPath());
    if (!folder.empty()) REQUIRE(CopyFileA(ProgramPath().c_str(), program.c_str(), FALSE));
    SetEnvironmentVariableA(kRoleVariable, role.c_str());
    Process copy(program, ArgumentText(GetCommandLineA()));
    SetEnvironmentVariableA(kRoleVariable, nullptr);
    return copy;
}

std::string Role() {
    const char* role = std::getenv(kRoleVariable);
    return role ? role : "";
}

void OnEachWindows(std::initializer_list<const char*> versions, const std::function<void(const std::string&)>& body) {
    if (const std::string version = Role(); !version.empty()) {
        CAPTURE(version);
        return body(version);
    }
    for (const std::string version : versions) {
        CAPTURE(version);
        SetWindowsVersion(version);
        CHECK(StartCopyOfTest(version, NewFolder()).WaitForExit(3 * kDeadline) == 0);
    }
}

}  // namespace kw::test
