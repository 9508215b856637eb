// The records and exports of ZIP32.DLL, which packs a folder into a zip archive. For one thread at a time.
#pragma once

#include <windows.h>

namespace kw {

/// Any of these may be null. Our library calls `print` only, since it writes no comments and encrypts nothing.
struct ZipUserFunctions {
    /// Gets the name of each entry before it is written.
    int(WINAPI* print)(const char* text, unsigned long length);
    int(WINAPI* comment)(char* text);
    int(WINAPI* password)(char* text, int size);
    int(WINAPI* service)();
};

struct ZipOptions {
    /// The names in the archive are relative to this folder.
    const char* rootFolder;
    /// 1 takes in the subfolders too.
    int recurse;
};

struct ZipCommand {
    /// Must be 1.
    int patternCount;
    /// Replaced if it exists. It must not lie in the root folder.
    const char* archive;
    /// The root folder followed by "\*.*".
    const char* const* patterns;
};

enum class ZipResult : int {
    Done = 0,
    BadRequest,
    CannotRead,
    CannotWrite,
    /// A file or the archive reaches 4 GB, or there are more than 65,534 entries.
    TooLarge,
    OutOfMemory,
};

/// Non-zero when the library is ready.
using ZpInitFunction = int(WINAPI*)(const ZipUserFunctions* functions);
/// The options are copied and hold for the next archive.
using ZpSetOptionsFunction = int(WINAPI*)(const ZipOptions* options);
/// A failure leaves no part of an archive behind.
using ZpArchiveFunction = ZipResult(WINAPI*)(const ZipCommand* command);

}  // namespace kw
