#pragma once

namespace kw {

/// How a step of building a package ended.
enum class BuildResult {
    Done = 0,
    /// A file or folder cannot be read, copied or created.
    FileError = 11,
    Cancelled = 12,
    PathTooLong = 40,
    /// A path of the package would be too long for the runner's work folder.
    Unpackable = 41,
    /// A path of the package would be too long below the destination.
    DestinationTooDeep = 42,
    InfoFileError = 102,
};

}  // namespace kw
