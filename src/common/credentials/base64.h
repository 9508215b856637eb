#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kw {

std::string Base64Encode(std::string_view bytes);
/// Nothing unless the text is whole groups of four, with "=" only at its end.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace kw
