#pragma once

#include <string>

#include "base/path.h"
#include "base/text.h"
#include "support/system.h"

namespace kw::test {

/// Copies the sample product's image into `folder` as one of another region and type. Returns its setup.exe.
inline std::string PutProductImage(const std::string& folder, const std::string& region = "DOM",
                                   const std::string& type = "X") {
    CopyTree(BuildPath("samples\\Lumenfold"), folder);
    const std::string control = JoinPath(folder, "SETUPCTL.DSC");
    PutFile(control, ReplaceAll(FileBytes(control), "DOM_X", region + "_" + type));
    const std::string setup = JoinPath(folder, "SETUP.INI");
    PutFile(setup, ReplaceAll(ReplaceAll(FileBytes(setup), "=X", "=" + type), "=DOM", "=" + region));
    return JoinPath(folder, "setup.exe");
}

}  // namespace kw::test
