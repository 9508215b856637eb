#pragma once

#include <span>
#include <string>

namespace kw {

struct QZInstCommandLine {
    /// The first argument that is no switch; empty when there is none.
    std::string infoFilePath;
    /// Set by any switch that begins with "n" or "N". Other switches mean nothing.
    bool newInstallMode = false;
};

QZInstCommandLine ParseCommandLine(std::span<const std::string> arguments);

}  // namespace kw
