// The form in which account names and passwords stand in scenario files and in the registry. It hides them from a
// reader, but not from someone who has the programs, since these hold the keys.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kw {

/// S_OK, with a text that differs from call to call.
[[nodiscard]] HRESULT ScrambleText(std::string_view plain, std::string& scrambled);

/// S_OK, or E_INVALIDARG and an empty `plain` when the text is damaged or was made with other keys.
[[nodiscard]] HRESULT UnscrambleText(std::string_view scrambled, std::string& plain);

}  // namespace kw
