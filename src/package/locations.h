// Asking the system where something is.
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <string>

namespace kw {

/// The path of an item that the shell handed out, which is freed here. Empty for none and for one without a path.
std::string TakeShellPath(LPITEMIDLIST item);

/// The path of a file on the system's default search path; empty when it is not there.
std::string FindOnSearchPath(const std::string& file);

}  // namespace kw
