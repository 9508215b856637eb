// The maker's monitors, as the [SilentAddPort.] sections of "kw.ini" name them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "portlib/kwaddport.h"

namespace kw {

struct SupportedMonitor {
    std::string name;
    std::string dllName;
};

struct SupportedMonitors {
    PortResult result = kPortDone;
    /// In file order; after an incomplete section, those before it.
    std::vector<SupportedMonitor> monitors;
};

SupportedMonitors ParseSilentAddPortIni(std::string_view text);
/// Reads the file beside the program that loaded the library.
SupportedMonitors ReadSilentAddPortIni();

/// Of the supported monitors that are installed the requested one, or else the first.
std::optional<SupportedMonitor> ChooseMonitor(std::span<const SupportedMonitor> supported,
                                              std::span<const std::string> installed, std::string_view requested);
/// The same, from the file and the spooler.
std::optional<SupportedMonitor> ChooseMonitor(std::string_view requested);

}  // namespace kw
