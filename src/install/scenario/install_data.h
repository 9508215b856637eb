// The files of initial printer settings that a PrinterObject. section can name.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "install/scenario/records.h"

namespace kw {

/// The `InitializeFile` value for the driver installer. The settings file of a ZNTX driver becomes the list of all
/// the files that belong to it; other settings files, and lists, stay as they are; any other file gives an empty
/// text. A relative name is taken from the folder of the driver's setup program, which `installs` tells.
std::string ExpandInitializeFiles(std::span<const InstallEntry> installs, std::string_view driverName,
                                  const std::string& settingsFile);

}  // namespace kw
