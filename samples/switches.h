#pragma once

#include <string_view>

#include "base/text.h"

namespace kw {

/// The hexadecimal number behind a switch such as "+W:".
inline unsigned long NumberAfter(std::string_view arguments, std::string_view name) {
    const size_t position = Find(arguments, name);
    return position == kNotFound ? 0 : ParseHex(arguments.substr(position + name.size()));
}

}  // namespace kw
