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

    const std::vector<std::string>& Actions() const { return actions_; }

private:
    std::vector<std::string> actions_;
};

/// The action file of this user's runs.
std::string RebootActionPath();

// Actions belong to the run whose programs left them, and run only in that run's continuation after the reboot.

/// For a start that is not a continuation: removes what an earlier run left, unrun, and logs that it did.
void RemoveEarlierRebootActions();
/// For the end of a run that no continuation carries on: logs the actions that are left as not run, and removes them.
void DropUncarriedRebootActions();

}  // namespace kw
