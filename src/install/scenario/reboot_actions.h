#pragma once

#include <string>
#include <vector>

namespace kw {

/// In the temporary folder.
inline constexpr char kRebootActionFile[] = "KWActReb.ini";
inline constexpr char kRebootActionSection[] = "ActionAfterReboot";

/// The commands that a setup program has left to be run after the reboot. An empty one is none.
class CRebootActionList {
public:
    explicit CRebootActionList(const std::string& path);

    /// Adds an Install. section for each command to the scenario file, numbered on from the after-reboot sections
    /// that it has already, so that none of those is replaced. False when that fails.
    [[nodiscard]] bool WriteRunOnceItems(const std::string& scenarioPath) const;

private:
    std::vector<std::string> actions_;
};

}  // namespace kw
