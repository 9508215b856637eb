#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handle.h"

namespace kw {

/// True for a file or a folder.
bool PathExists(const std::string& path);
/// True when the system says that nothing has the name. A file that is only marked for deletion, because a program
/// still has it open, is still there, though Windows answers for it as for a file that it may not see.
bool IsGone(const std::string& path);
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);
std::optional<uint64_t> FileSize(const std::string& path);

/// Whether a file or folder is there, as far as this logon session can tell.
enum class FilePresence {
    Present,
    Missing,
    /// It cannot be reached from here: it may be there for another account or session, or later.
    Unknown,
};
/// What a failed look-up's last error says. Only a volume that answers, its root being there, can say that a name is
/// missing from it, and a drive that is not ready has lost its media. Any other answer, such as a refused access, a
/// share that is down or a drive letter that this session lacks, says nothing of the file.
FilePresence PresenceAfterError(DWORD error, bool rootAnswers);
FilePresence QueryPresence(const std::string& path);

/// What the system says a file or folder is, whatever its name is spelled: the volume and the index of the file on
/// it.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;

    bool operator==(const FileIdentity&) const = default;
};
/// Nothing where the system cannot tell, such as for a folder on Windows 9x, which opens no folder, or on a file
/// system that numbers no files.
std::optional<FileIdentity> QueryFileIdentity(const std::string& path);
/// Whether two paths name one file or folder: a mapped drive, a share's own name, a short 8.3 name or a link may all
/// name the same one. A name that is missing is compared as its folder and its name in that folder. Where the system
/// cannot tell, the two count as the same, since a caller that takes them for two would touch what may be the other.
bool IsSameFileOrFolder(const std::string& first, const std::string& second);

/// Opens an existing file that others may be reading or writing too.
KernelHandle OpenForReading(const std::string& path);
/// Opens or creates a file that others may only read. `disposition` is as for CreateFileA.
KernelHandle OpenForWriting(const std::string& path, DWORD disposition = CREATE_ALWAYS);
/// Opens or creates a file as CreateFileA does, and while another handle's sharing refuses it, tries again for
/// about a second. Files that several PCs write in turn are opened so.
KernelHandle OpenTakingTurns(const std::string& path, DWORD access, DWORD share, DWORD attributes);
/// Writes all the bytes at the file's position.
[[nodiscard]] bool WriteBytes(HANDLE file, std::string_view bytes);
/// Writes all the bytes at the file's end.
[[nodiscard]] bool AppendBytes(HANDLE file, std::string_view bytes);

std::optional<std::string> ReadFileBytes(const std::string& path);
[[nodiscard]] bool WriteFileBytes(const std::string& path, std::string_view bytes);
/// The file's lines, each followed by CR LF as an edit control wants them.
std::optional<std::string> ReadTextFile(const std::string& path);
/// The text of `ReadTextFile` from the last occurrence of `token` on; empty when the token does not occur.
std::optional<std::string> TextFromLastToken(std::string_view token, const std::string& path);

struct FolderEntry {
    std::string name;
    DWORD attributes = 0;
    uint64_t size = 0;
    FILETIME lastWrite{};

    bool IsFolder() const { return attributes & FILE_ATTRIBUTE_DIRECTORY; }
};

/// What a folder holds, without "." and ".."; nothing when it cannot be read to its end.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder);

/// Creates the folder and those above it. True when it exists afterwards.
[[nodiscard]] bool CreateFolders(const std::string& folder);

/// Removes one file, empty folder or link, also a read-only one. True when it is gone.
bool RemoveEntry(const std::string& path);
/// The same for a path of the wide road of `RemoveTree`. Only on NT.
bool RemoveEntry(const std::wstring& path);

/// What `RemoveTree` does with each entry. On NT it walks the tree with the wide functions and hands `wide` an
/// absolute path that begins with "\\?\", so that names which the code page cannot spell and paths longer than
/// MAX_PATH are reached too. Windows 9x, whose names all fit the code page, gets the ANSI path.
struct EntryRemoval {
    bool (*ansi)(const std::string& path);
    bool (*wide)(const std::wstring& path);
};
inline constexpr EntryRemoval kRemoveAtOnce{RemoveEntry, RemoveEntry};

/// Removes a folder with everything in it, contents first, and goes on after a failure. A link to a folder is
/// removed but never entered, also when `root` is one. The root of a drive or share is refused. True when nothing
/// is left. `removal` may stand in for the removal of each entry.
bool RemoveTree(const std::string& root, const EntryRemoval& removal = kRemoveAtOnce);
/// True when `path` lies below `root` and neither `root` nor a folder between them is a link: when removing the tree
/// would reach it. Paths compare as resolved text, in any letter case.
bool LiesInTree(const std::string& path, const std::string& root);

/// The system's list of renames and deletions for the next boot, `operations`, as pairs of zero-terminated texts
/// (source, then target, which is empty for a deletion), without the deletions of `folder` and of what lies in it.
/// Every other pair stays as it is, an empty one too. Nothing when the texts do not make pairs. Paths compare in any
/// letter case of the Latin letters.
std::optional<std::wstring> WithoutDeletionsIn(std::wstring_view operations, std::wstring_view folder);

enum class BootDeletions {
    /// None of the folder's are left; Windows 9x keeps no such list.
    Kept,
    /// The list could not be read or written.
    NotKept,
    /// The list cannot be read as pairs of source and target, so it is left as it stands.
    Unreadable,
};

/// Takes `folder` and what lies in it out of the deletions that wait for the next boot, and leaves the others.
BootDeletions KeepFromDeletionAtReboot(const std::string& folder);

}  // namespace kw
