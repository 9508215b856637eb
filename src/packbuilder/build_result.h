#pragma once

namespace kw {

/// How a step of building a package ended.
enum class BuildResult {
    Done = 0,
    /// A file or folder cannot be read, copied or created.
    FileError = 11,
    Cancelled = 12,
    PathTooLong = 40,
    InfoFileError = 102,
};

}  // namespace kw
