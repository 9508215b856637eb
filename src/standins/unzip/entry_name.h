#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kw::zip {

/// The relative path, with backslashes, for the ANSI name of an entry; a folder's ends in one. Nothing for a name
/// that is rooted, has a drive, a "..", a stream or a device, or that Windows would not take as it stands.
std::optional<std::string> SafeRelativePath(std::string_view name);

/// The ANSI form of a UTF-8 name; nothing when the code page lacks one of its characters.
std::optional<std::string> AnsiNameOf(std::string_view utf8Name);

}  // namespace kw::zip
