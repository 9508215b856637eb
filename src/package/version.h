#pragma once

#include <string_view>

namespace kw {

/// 1, 0 or -1 as the dotted version `a` is above, at or below `b`. Only as many parts are compared as the shorter one
/// has, so "1.2" equals "1.2.5" and an empty text equals any. A part that is no number counts as 0.
int CompareVersions(std::string_view a, std::string_view b);

}  // namespace kw
