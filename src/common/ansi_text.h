// The one check of the text files that administrators write, made before any of them is used.
#pragma once

#include <string>

namespace kw {

/// Whether the file is text of the ANSI code page, as `IsAnsiFileText` tells. When it is not, the error record says
/// so, naming the file. A file that cannot be read passes, for the check that reports it.
[[nodiscard]] bool RequireAnsiText(const std::string& path);

}  // namespace kw
