#include "install/scenario/reboot_actions.h"

#include <set>
#include <utility>

#include "base/profile.h"
#include "base/text.h"
#include "common/placeholders.h"
#include "install/scenario/key_tables.h"

namespace kw {
namespace {

constexpr std::string_view kActionKey = "Action";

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

}  // namespace

CRebootActionList::CRebootActionList(const std::string& path) {
    for (const int number : ActionNumbers(path)) {
        const std::string key = std::string(kActionKey) + std::to_string(number);
        actions_.push_back(ReadProfileValue(path, kRebootActionSection, key).value_or(""));
    }
}

bool CRebootActionList::WriteRunOnceItems(const std::string& scenarioPath) const {
    int number = 0;
    for (const std::string& action : actions_) {
        const std::string section = Format("%sRunOnce_%d", kInstallSection, ++number);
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

}  // namespace kw
