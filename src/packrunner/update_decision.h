#pragma once

#include "package/package_info.h"
#include "packrunner/installed_products.h"

namespace kw {

/// Why a package is to be installed.
enum class Update { None, Document, Client, NewInstall };

/// Only in `newInstallMode` is a package installed on a machine that has nothing for it to update.
Update DecideUpdate(const CPackageInfo& package, const InstalledProducts& installed, bool newInstallMode);

/// True when the package would install or update the document product, which the old product stands in the way of.
bool ConflictsWithOldProduct(const CPackageInfo& package, const InstalledProducts& installed);

}  // namespace kw
