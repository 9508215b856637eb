// The records and the export of UNZIP32.DLL, which unpacks a zip archive into a folder.
#pragma once

#include <windows.h>

namespace kw {

/// Any of these may be null. Our library calls `print` only, since it always overwrites and decrypts nothing.
struct UnzipUserFunctions {
    /// Gets the path of each entry before it is written.
    int(WINAPI* print)(const char* text, unsigned long length);
    int(WINAPI* replace)(const char* path);
    int(WINAPI* password)(char* text, int size);
    void(WINAPI* sound)();
    void(WINAPI* applicationMessage)(const char* text);
};

/// Our library does one kind of job: `restoreFolders` and `overwrite` must be 1, and the other numbers 0.
struct UnzipOptions {
    int extractOnlyNewer;
    int promptToOverwrite;
    int quiet;
    int listOnly;
    int restoreFolders;
    int overwrite;
    const char* archive;
    const char* folder;
};

enum class UnzipResult : int {
    Done = 0,
    BadRequest,
    CannotRead,
    CannotWrite,
    /// Cut short, at odds with itself, or with data that does not match its size or CRC.
    Damaged,
    /// Encrypted, split, or packed by a method other than storing and deflating.
    Unsupported,
    /// An entry's name could lead out of the folder or is none that Windows keeps as it stands.
    UnsafeName,
    OutOfMemory,
};

/// The lists of names to include and to exclude must be empty.
using SingleEntryUnzipFunction = UnzipResult(WINAPI*)(int includeCount, const char* const* includes, int excludeCount,
                                                      const char* const* excludes, const UnzipOptions* options,
                                                      const UnzipUserFunctions* functions);

}  // namespace kw
