#include "package/version.h"

#include <algorithm>

#include "base/text.h"

namespace kw {

int CompareVersions(std::string_view a, std::string_view b) {
    const std::vector<std::string> left = SplitString(a, '.');
    const std::vector<std::string> right = SplitString(b, '.');
    for (size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
        const int leftPart = ToInt(left[i]);
        const int rightPart = ToInt(right[i]);
        if (leftPart != rightPart) return leftPart > rightPart ? 1 : -1;
    }
    return 0;
}

}  // namespace kw
