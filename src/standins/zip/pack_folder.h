#pragma once

#include <functional>
#include <string>

#include "standins/zip/zip_api.h"

namespace kw::zip {

/// Packs what `folder` holds, under names relative to it, and tells `onEntry` each name. A failure leaves no part of
/// an archive behind.
[[nodiscard]] ZipResult PackFolder(const std::string& folder, bool recurse, const std::string& archive,
                                   const std::function<void(const std::string&)>& onEntry);

}  // namespace kw::zip
