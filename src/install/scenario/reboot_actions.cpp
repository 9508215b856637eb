#include "install/scenario/reboot_actions.h"

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

#include "base/file.h"
#include "base/profile.h"
#include "base/text.h"
#include "common/app_context.h"
#include "common/install_log.h"
#include "common/placeholders.h"
#include "install/scenario/key_tables.h"

namespace kw {
namespace {

constexpr std::string_view kActionKey = "Action";
constexpr char kSectionStem[] = "RunOnce_";

/// Up to this count a missing key is an empty action. A greater one is not believed without the keys.
constexpr int kMaxPlausibleCount = 100;

std::set<int> ActionNumbers(const std::string& path) {
    const int count = ToInt(ReadProfileValue(path, kRebootActionSection, "Num").value_or(""));
    std::set<int> numbers;
    if (count <= kMaxPlausibleCount) {
        for (int number = 1; number <= count; ++number) numbers.insert(number);
        return numbers;
    }
    for (const std::string& key : ReadIniKeyNames(path, kRebootActionSection)) {
        const int number = StartsWithNoCase(key, kActionKey) ? ToInt(key.substr(kActionKey.size())) : 0;
        if (number >= 1 && number <= count) numbers.insert(number);
    }
    return numbers;
}

/// The number of the last after-reboot section that the scenario has, done or not; 0 when it has none.
int LastRunOnceNumber(const std::string& scenarioPath) {
    const std::string prefix = std::string(kInstallSection) + kSectionStem;
    int last = 0;
    for (const std::string& section : ReadIniSectionNames(scenarioPath)) {
        if (StartsWithNoCase(section, prefix)) last = std::max(last, ToInt(section.substr(prefix.size())));
    }
    return last;
}

/// Logs the actions of the file, if there is one, and removes it.
void RemoveActionFile(void (CInstallLog::*logActions)(std::span<const std::string>) const) {
    const std::string path = RebootActionPath();
    if (!PathExists(path)) return;
    (OpenInstallLog().*logActions)(CRebootActionList(path).Actions());
    RemoveEntry(path);
}

}  // namespace

CRebootActionList::CRebootActionList(const std::string& path) {
    for (const int number : ActionNumbers(path)) {
        const std::string key = std::string(kActionKey) + std::to_string(number);
        std::string action = ReadProfileValue(path, kRebootActionSection, key).value_or("");
        // It would leave the placeholder alone to be run as the program, which fails the install.
        if (!Trim(action).empty()) actions_.push_back(std::move(action));
    }
}

bool CRebootActionList::WriteRunOnceItems(const std::string& scenarioPath) const {
    // A scenario that has been continued before may still hold actions that wait for their turn, which a new
    // action must not take the place of.
    int number = LastRunOnceNumber(scenarioPath);
    for (const std::string& action : actions_) {
        if (number == INT_MAX) return false;
        const std::string section = Format("%s%s%d", kInstallSection, kSectionStem, ++number);
        const std::pair<const char*, std::string> values[] = {
            {"ComponentName", "RunOnce"},
            {"ComponentKind", "Application"},
            {"SupportOS", "Win95,Winnt4,Win2k"},
            {"Setup", action + " " + kReportPlaceholder},
            {"Skip", "OFF"},
            {kDoneKey, "FALSE"},
        };
        for (const auto& [key, value] : values) {
            if (!WriteProfileValue(scenarioPath, section, key, value)) return false;
        }
    }
    return true;
}

std::string RebootActionPath() {
    return GetAppContext().GetTempFolder() + kRebootActionFile;
}

void RemoveEarlierRebootActions() {
    RemoveActionFile(&CInstallLog::WriteLogRebootActionsRemoved);
}

void DropUncarriedRebootActions() {
    RemoveActionFile(&CInstallLog::WriteLogRebootActionsNotRun);
}

}  // namespace kw
