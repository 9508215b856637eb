#include "launcher/wipewell/wipe_args.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/path.h"
#include "base/text.h"

namespace kw {
namespace {

constexpr std::pair<const char*, WipeAction> kActions[] = {
    {" /d ", WipeAction::AtLogon}, {" /m ", WipeAction::AtReboot}, {" /n ", WipeAction::Now}};
constexpr char kValueSwitch[] = " /v ";
constexpr char kWaitSwitch[] = " /w ";

/// The text from a switch up to the next "/v" or "/w"; nothing when the switch does not occur.
std::optional<std::string> ValueOf(std::string_view line, std::string_view name) {
    const size_t position = Find(line, name);
    if (position == kNotFound) return {};
    // The blank behind the switch is also the one in front of the next, when the value is empty.
    const std::string_view rest = line.substr(position + name.size() - 1);
    return Trim(rest.substr(0, std::min(Find(rest, kValueSwitch), Find(rest, kWaitSwitch))));
}

}  // namespace

WipeArgs ParseWipeArgs(std::string_view commandLine) {
    // A switch counts only between blanks: "C:/data" holds no "/d", and "C:\a/very" must not be cut to "C:\a".
    const std::string line = " " + ReplaceAll(commandLine, "\t", " ") + " ";
    for (const auto& [name, action] : kActions) {
        const auto folder = ValueOf(line, name);
        if (!folder) continue;
        if (!IsAbsolutePath(*folder) || IsRootFolder(*folder)) return {};
        return {action, *folder, ValueOf(line, kValueSwitch).value_or(""), ValueOf(line, kWaitSwitch).value_or("")};
    }
    return {};
}

}  // namespace kw
