#pragma once

#include <functional>
#include <string>

#include "standins/unzip/unzip_api.h"

namespace kw::zip {

/// Unpacks the archive below `folder`, overwriting files, and tells `onEntry` each path. Nothing is written unless
/// all names are safe. A later failure leaves the files that were complete by then, and no others.
[[nodiscard]] UnzipResult ExtractArchive(const std::string& archive, const std::string& folder,
                                         const std::function<void(const std::string&)>& onEntry);

}  // namespace kw::zip
