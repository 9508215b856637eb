#include "base/file.h"

#include <algorithm>
#include <utility>

#include "base/handle.h"
#include "base/path.h"
#include "base/registry.h"
#include "base/system.h"
#include "base/text.h"

namespace kw {
namespace {

uint64_t JoinHalves(DWORD high, DWORD low) {
    return uint64_t{high} << 32 | low;
}

bool IsMissingError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

/// The root of the drive or share that the path lies on, with its backslash.
std::string RootFolderOf(const std::string& path) {
    std::string folder = AbsolutePath(path);
    while (!folder.empty() && !IsRootFolder(folder)) {
        std::string parent = ParentFolder(folder);
        if (parent.size() >= folder.size()) break;
        folder = std::move(parent);
    }
    return WithBackslash(folder);
}

bool IsEnteredFolder(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool RemoveBranch(const std::string& path, DWORD attributes, bool (*remove)(const std::string&)) {
    bool complete = true;
    if (IsEnteredFolder(attributes)) {
        for (const FolderEntry& entry : ListFolder(path).value_or(std::vector<FolderEntry>())) {
            complete &= RemoveBranch(JoinPath(path, entry.name), entry.attributes, remove);
        }
    }
    return remove(path) && complete;
}

/// Windows 9x has these as stubs at best, so a static import could keep a program from loading there.
struct WideFileFunctions {
    decltype(&GetFileAttributesW) getAttributes;
    decltype(&SetFileAttributesW) setAttributes;
    decltype(&FindFirstFileW) findFirst;
    decltype(&FindNextFileW) findNext;
    decltype(&DeleteFileW) deleteFile;
    decltype(&RemoveDirectoryW) removeFolder;
};

/// Nothing on Windows 9x. Kernel32 stays loaded for as long as the process lives.
const WideFileFunctions* WideFiles() {
    static const WideFileFunctions functions = [] {
        const HMODULE kernel = GetModuleHandleA("kernel32.dll");
        const auto find = [&]<typename Function>(Function& function, const char* name) {
            function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, name)));
        };
        WideFileFunctions found{};
        if (!IsNtPlatform()) return found;
        find(found.getAttributes, "GetFileAttributesW");
        find(found.setAttributes, "SetFileAttributesW");
        find(found.findFirst, "FindFirstFileW");
        find(found.findNext, "FindNextFileW");
        find(found.deleteFile, "DeleteFileW");
        find(found.removeFolder, "RemoveDirectoryW");
        return found;
    }();
    const bool complete = functions.getAttributes && functions.setAttributes && functions.findFirst &&
                          functions.findNext && functions.deleteFile && functions.removeFolder;
    return complete ? &functions : nullptr;
}

/// With "\\?\" the system takes the path as it stands, without MAX_PATH; so it must be absolute and resolved.
std::wstring LongPath(const std::string& absolute) {
    if (absolute.starts_with("\\\\?\\")) return ToWide(absolute);
    if (absolute.starts_with("\\\\")) return L"\\\\?\\UNC\\" + ToWide(absolute.substr(2));
    return L"\\\\?\\" + ToWide(absolute);
}

std::vector<std::pair<std::wstring, DWORD>> ListWideFolder(const WideFileFunctions& files, const std::wstring& folder) {
    std::vector<std::pair<std::wstring, DWORD>> entries;
    WIN32_FIND_DATAW found;
    const FindHandle search(files.findFirst((folder + L"\\*").c_str(), &found));
    if (!search) return entries;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") entries.emplace_back(name, found.dwFileAttributes);
    } while (files.findNext(search.Get(), &found));
    return entries;
}

bool RemoveWideBranch(const WideFileFunctions& files, const std::wstring& path, DWORD attributes,
                      bool (*remove)(const std::wstring&)) {
    bool complete = true;
    if (IsEnteredFolder(attributes)) {
        for (const auto& [name, entryAttributes] : ListWideFolder(files, path)) {
            complete &= RemoveWideBranch(files, path + L"\\" + name, entryAttributes, remove);
        }
    }
    return remove(path) && complete;
}

}  // namespace

bool PathExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsGone(const std::string& path) {
    return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES && IsMissingError(GetLastError());
}

FilePresence PresenceAfterError(DWORD error, bool rootAnswers) {
    if (error == ERROR_NOT_READY || (IsMissingError(error) && rootAnswers)) return FilePresence::Missing;
    return FilePresence::Unknown;
}

FilePresence QueryPresence(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return FilePresence::Present;
    const DWORD error = GetLastError();
    if (!IsMissingError(error)) return PresenceAfterError(error, false);
    // A drive letter that this session lacks answers as a missing folder does. Windows 95 tells no attributes of a
    // drive's root, but knows whether the drive is there.
    const std::string root = RootFolderOf(path);
    const UINT driveType = GetDriveTypeA(root.c_str());
    const bool rootAnswers = PathExists(root) || (driveType != DRIVE_UNKNOWN && driveType != DRIVE_NO_ROOT_DIR);
    return PresenceAfterError(error, rootAnswers);
}

std::optional<FileIdentity> QueryFileIdentity(const std::string& path) {
    // No access is asked, so that a file which another program holds without sharing is told too. Only the backup
    // flag opens a folder; Windows 9x knows neither that flag nor the sharing of deletion, and opens files only.
    const auto open = [&](DWORD flags) {
        return KernelHandle(
            CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr));
    };
    KernelHandle handle = open(FILE_FLAG_BACKUP_SEMANTICS);
    if (!handle && IsFile(path)) handle = open(FILE_ATTRIBUTE_NORMAL);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!handle || !GetFileInformationByHandle(handle.Get(), &information)) return {};
    const FileIdentity identity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                                information.nFileIndexLow};
    // Some file systems, and some redirectors, give no number at all.
    if (identity.indexHigh == 0 && identity.indexLow == 0) return {};
    return identity;
}

bool IsSameFileOrFolder(const std::string& first, const std::string& second) {
    // "C:" alone would name the current folder of the drive.
    const auto named = [](const std::string& path) {
        const std::string absolute = AbsolutePath(path);
        return IsRootFolder(absolute) ? WithBackslash(absolute) : WithoutBackslash(absolute);
    };
    const std::string firstPath = named(first);
    const std::string secondPath = named(second);
    if (EqualsNoCase(firstPath, secondPath)) return true;
    const auto firstIdentity = QueryFileIdentity(firstPath);
    const auto secondIdentity = QueryFileIdentity(secondPath);
    if (firstIdentity && secondIdentity) return *firstIdentity == *secondIdentity;
    const bool firstGone = IsGone(firstPath);
    const bool secondGone = IsGone(secondPath);
    // One name that is there and one that is not are two, since the same file would be there under both.
    if (firstGone != secondGone) return !PathExists(firstGone ? secondPath : firstPath);
    if (!firstGone) return true;
    // Neither is there yet, as a log that a run is about to begin: its folder tells.
    const std::string firstFolder = FolderOf(firstPath);
    const std::string secondFolder = FolderOf(secondPath);
    if (firstFolder.empty() || secondFolder.empty() || IsRootFolder(firstPath) || IsRootFolder(secondPath))
        return false;
    return EqualsNoCase(FileNameOf(firstPath), FileNameOf(secondPath)) && IsSameFileOrFolder(firstFolder, secondFolder);
}

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<uint64_t> FileSize(const std::string& path) {
    const KernelHandle file = OpenForReading(path);
    if (!file) return {};
    // Not GetFileInformationByHandle, which some network clients refuse.
    DWORD high = 0;
    SetLastError(NO_ERROR);
    const DWORD low = GetFileSize(file.Get(), &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return {};
    return JoinHalves(high, low);
}

KernelHandle OpenForReading(const std::string& path) {
    return KernelHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

KernelHandle OpenForWriting(const std::string& path, DWORD disposition) {
    return KernelHandle(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

KernelHandle OpenTakingTurns(const std::string& path, DWORD access, DWORD share, DWORD attributes) {
    constexpr int kTries = 10;
    constexpr DWORD kPauseMilliseconds = 100;
    for (int attempt = 1;; ++attempt) {
        KernelHandle file(CreateFileA(path.c_str(), access, share, nullptr, OPEN_ALWAYS, attributes, nullptr));
        if (file || GetLastError() != ERROR_SHARING_VIOLATION || attempt == kTries) return file;
        Sleep(kPauseMilliseconds);
    }
}

bool WriteBytes(HANDLE file, std::string_view bytes) {
    DWORD written = 0;
    return bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                             written == bytes.size());
}

bool AppendBytes(HANDLE file, std::string_view bytes) {
    return SetFilePointer(file, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER && WriteBytes(file, bytes);
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    constexpr DWORD kChunk = 16 * 1024;
    const KernelHandle file = OpenForReading(path);
    if (!file) return {};
    std::string bytes;
    DWORD read = 0;
    do {
        const size_t size = bytes.size();
        bytes.resize(size + kChunk);
        if (!ReadFile(file.Get(), bytes.data() + size, kChunk, &read, nullptr)) return {};
        bytes.resize(size + read);
    } while (read != 0);
    return bytes;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
    const KernelHandle file = OpenForWriting(path);
    return file && WriteBytes(file.Get(), bytes);
}

std::optional<std::string> ReadTextFile(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return {};
    std::string text;
    for (const std::string& line : SplitLines(*bytes)) text.append(line).append("\r\n");
    return text;
}

std::optional<std::string> TextFromLastToken(std::string_view token, const std::string& path) {
    const auto text = ReadTextFile(path);
    if (!text) return {};
    const size_t start = FindLast(*text, token);
    return start == kNotFound ? "" : text->substr(start);
}

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) {
    if (folder.empty()) return {};
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAA found;
    const FindHandle search(FindFirstFileA(JoinPath(folder, "*.*").c_str(), &found));
    if (!search) {
        // An empty root has not even "." and "..".
        if (GetLastError() == ERROR_FILE_NOT_FOUND && IsFolder(folder)) return entries;
        return {};
    }
    do {
        const std::string_view name = found.cFileName;
        if (name == "." || name == "..") continue;
        entries.push_back({std::string(name), found.dwFileAttributes,
                           JoinHalves(found.nFileSizeHigh, found.nFileSizeLow), found.ftLastWriteTime});
    } while (FindNextFileA(search.Get(), &found));
    if (GetLastError() != ERROR_NO_MORE_FILES) return {};
    return entries;
}

bool CreateFolders(const std::string& folder) {
    if (folder.empty()) return false;
    if (IsFolder(folder)) return true;
    const std::string parent = ParentFolder(folder);
    if (!parent.empty() && !CreateFolders(parent)) return false;
    return CreateDirectoryA(WithoutBackslash(folder).c_str(), nullptr) || IsFolder(folder);
}

bool RemoveEntry(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return IsMissingError(GetLastError());
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(path.c_str()) : DeleteFileA(path.c_str());
}

bool RemoveEntry(const std::wstring& path) {
    const WideFileFunctions* files = WideFiles();
    if (!files) return false;
    const DWORD attributes = files->getAttributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return IsMissingError(GetLastError());
    if (attributes & FILE_ATTRIBUTE_READONLY) files->setAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? files->removeFolder(path.c_str())
                                                   : files->deleteFile(path.c_str());
}

bool RemoveTree(const std::string& root, const EntryRemoval& removal) {
    // With a trailing backslash the system would look through a link.
    const std::string path = WithoutBackslash(AbsolutePath(root));
    if (path.empty() || IsRootFolder(root)) return false;
    // The ANSI functions see a name that the code page cannot spell with "?" in it, and no path beyond MAX_PATH.
    if (const WideFileFunctions* files = WideFiles()) {
        const std::wstring widePath = LongPath(path);
        const DWORD attributes = files->getAttributes(widePath.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return IsMissingError(GetLastError());
        return RemoveWideBranch(*files, widePath, attributes, removal.wide);
    }
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return IsMissingError(GetLastError());
    return RemoveBranch(path, attributes, removal.ansi);
}

bool LiesInTree(const std::string& path, const std::string& root) {
    const std::string folder = WithBackslash(AbsolutePath(root));
    const std::string full = WithoutBackslash(AbsolutePath(path));
    if (folder.empty() || IsRootFolder(root) || full.size() <= folder.size() || !StartsWithNoCase(full, folder)) {
        return false;
    }
    // Through a link the path leads elsewhere, however it reads.
    std::string step = WithoutBackslash(folder);
    for (const std::string& name : SplitExactly(std::string_view(full).substr(folder.size()), '\\')) {
        const DWORD attributes = GetFileAttributesA(step.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            return false;
        }
        step = JoinPath(step, name);
    }
    return true;
}

namespace {

wchar_t FoldLatin(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view start) {
    return text.size() >= start.size() && std::equal(start.begin(), start.end(), text.begin(),
                                                     [](wchar_t a, wchar_t b) { return FoldLatin(a) == FoldLatin(b); });
}

/// The system writes each path as an NT name, "\??\" before the path that MoveFileEx was given.
bool IsInFolder(std::wstring_view path, std::wstring_view folder) {
    for (const std::wstring_view prefix : {L"\\??\\", L"\\\\?\\"}) {
        if (StartsWithNoCase(path, prefix)) path.remove_prefix(prefix.size());
    }
    if (!StartsWithNoCase(path, folder)) return false;
    return path.size() == folder.size() || path[folder.size()] == L'\\';
}

}  // namespace

std::optional<std::wstring> WithoutDeletionsIn(std::wstring_view operations, std::wstring_view folder) {
    while (!folder.empty() && folder.back() == L'\\') folder.remove_suffix(1);
    // The list ends with an empty text after the last one's end. An empty text before that is an entry like any
    // other, and one that is cut short keeps its last text.
    if (!operations.empty() && operations.back() == L'\0') operations.remove_suffix(1);
    std::vector<std::wstring_view> texts;
    for (size_t at = 0; at < operations.size();) {
        const size_t end = std::min(operations.find(L'\0', at), operations.size());
        texts.push_back(operations.substr(at, end - at));
        at = end + 1;
    }
    // Read in another pairing, a rename could turn into a deletion.
    if (texts.size() % 2) return std::nullopt;
    std::wstring kept;
    for (size_t pair = 0; pair < texts.size(); pair += 2) {
        const std::wstring_view source = texts[pair];
        const std::wstring_view target = texts[pair + 1];
        if (target.empty() && !source.empty() && !folder.empty() && IsInFolder(source, folder)) continue;
        kept.append(source).append(1, L'\0').append(target).append(1, L'\0');
    }
    return kept;
}

BootDeletions KeepFromDeletionAtReboot(const std::string& folder) {
    constexpr wchar_t kOperations[] = L"PendingFileRenameOperations";
    using QueryValue = LONG(WINAPI*)(HKEY, const wchar_t*, DWORD*, DWORD*, BYTE*, DWORD*);
    using SetValue = LONG(WINAPI*)(HKEY, const wchar_t*, DWORD, DWORD, const BYTE*, DWORD);
    // Wide, since the list holds names that the code page cannot spell, and they must come back as they were.
    // Windows 9x has neither the functions nor the list.
    const Library advapi("advapi32.dll");
    const auto query = advapi.Find<QueryValue>("RegQueryValueExW");
    const auto set = advapi.Find<SetValue>("RegSetValueExW");
    if (!query || !set || !IsNtPlatform()) return BootDeletions::Kept;
    const RegistryKey key = RegistryKey::Open(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                                              KEY_QUERY_VALUE | KEY_SET_VALUE);
    DWORD type = 0;
    DWORD size = 0;
    const LONG found = query(key.Get(), kOperations, nullptr, &type, nullptr, &size);
    if (found == ERROR_FILE_NOT_FOUND) return BootDeletions::Kept;
    if (found != ERROR_SUCCESS) return BootDeletions::NotKept;
    if (type != REG_MULTI_SZ) return BootDeletions::Unreadable;
    std::wstring operations(size / sizeof(wchar_t) + 1, L'\0');
    if (query(key.Get(), kOperations, nullptr, &type, reinterpret_cast<BYTE*>(operations.data()), &size) !=
        ERROR_SUCCESS) {
        return BootDeletions::NotKept;
    }
    operations.resize(size / sizeof(wchar_t));
    const std::optional<std::wstring> kept = WithoutDeletionsIn(operations, ToWide(folder));
    if (!kept) return BootDeletions::Unreadable;
    // Unchanged, the list stays as it is stored, down to how it ends.
    if (*kept == WithoutDeletionsIn(operations, L"")) return BootDeletions::Kept;
    bool written = false;
    if (kept->empty()) {
        written = key.DeleteValue(ToAnsi(kOperations));
    } else {
        const std::wstring list = *kept + L'\0';
        written = set(key.Get(), kOperations, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(list.data()),
                      static_cast<DWORD>(list.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    return written ? BootDeletions::Kept : BootDeletions::NotKept;
}

}  // namespace kw
