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

/// The monitors of which an existing port serves a request for `requested`: that one when it is supported and
/// installed; else every supported monitor that is installed, as such a request asks for none in particular and only
/// a new port goes to the first.
std::vector<std::string> MonitorsServing(std::span<const SupportedMonitor> supported,
                                         std::span<const std::string> installed, std::string_view requested);
/// The same, from the file and the spooler.
std::vector<std::string> MonitorsServing(std::string_view requested);

}  // namespace kw
