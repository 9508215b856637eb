#include "portlib/supported_monitors.h"

#include <windows.h>

#include <winspool.h>

#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "base/record_list.h"
#include "base/text.h"

namespace kw {
namespace {

constexpr size_t kLongestLine = 255;
static_assert(kLongestLine < kMonitorNameSize);

void ReadSetting(const std::string& line, SupportedMonitor& monitor) {
    const size_t equals = Find(line, "=");
    if (equals == kNotFound) return;
    if (line.starts_with("MonitorName")) monitor.name = line.substr(equals + 1);
    if (line.starts_with("DLLName")) monitor.dllName = line.substr(equals + 1);
}

std::vector<std::string> InstalledMonitors() {
    return QueryRecords<MONITOR_INFO_1A>([](auto... buffer) { return EnumMonitorsA(nullptr, 1, buffer...); },
                                         [](const MONITOR_INFO_1A& monitor) { return TextOrEmpty(monitor.pName); })
        .value_or(std::vector<std::string>());
}

}  // namespace

// Not through the profile functions: here letter case counts, a section may repeat, and values are not unquoted.
SupportedMonitors ParseSilentAddPortIni(std::string_view text) {
    std::vector<SupportedMonitor> monitors;
    bool inMonitorSection = false;
    for (const std::string& rawLine : SplitLines(text)) {
        const std::string line = Trim(Truncate(rawLine, kLongestLine));
        if (line.starts_with('[') && EndsWith(line, "]")) {
            inMonitorSection = line.starts_with("[SilentAddPort.");
            if (inMonitorSection) monitors.emplace_back();
        } else if (inMonitorSection) {
            ReadSetting(line, monitors.back());
        }
    }

    const auto incomplete = std::ranges::find_if(
        monitors, [](const SupportedMonitor& monitor) { return monitor.name.empty() || monitor.dllName.empty(); });
    return {incomplete == monitors.end() ? kPortDone : kPortIniIncomplete, {monitors.begin(), incomplete}};
}

SupportedMonitors ReadSilentAddPortIni() {
    const std::string path = ProgramFolder() + "kw.ini";
    if (const std::optional<std::string> text = ReadFileBytes(path)) return ParseSilentAddPortIni(*text);
    return {OpenForReading(path) ? kPortIniUnreadable : kPortIniMissing};
}

std::optional<SupportedMonitor> ChooseMonitor(std::span<const SupportedMonitor> supported,
                                              std::span<const std::string> installed, std::string_view requested) {
    std::optional<SupportedMonitor> first;
    for (const SupportedMonitor& monitor : supported) {
        if (std::ranges::find(installed, monitor.name) == installed.end()) continue;
        if (monitor.name == requested) return monitor;
        if (!first) first = monitor;
    }
    return first;
}

std::optional<SupportedMonitor> ChooseMonitor(std::string_view requested) {
    return ChooseMonitor(ReadSilentAddPortIni().monitors, InstalledMonitors(), requested);
}

std::vector<std::string> MonitorsServing(std::span<const SupportedMonitor> supported,
                                         std::span<const std::string> installed, std::string_view requested) {
    std::vector<std::string> serving;
    for (const SupportedMonitor& monitor : supported) {
        if (std::ranges::find(installed, monitor.name) == installed.end()) continue;
        if (monitor.name == requested) return {monitor.name};
        if (std::ranges::find(serving, monitor.name) == serving.end()) serving.push_back(monitor.name);
    }
    return serving;
}

std::vector<std::string> MonitorsServing(std::string_view requested) {
    return MonitorsServing(ReadSilentAddPortIni().monitors, InstalledMonitors(), requested);
}

}  // namespace kw
