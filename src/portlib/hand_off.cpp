#include "portlib/hand_off.h"

#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <span>
#include <vector>

#include "base/handle.h"
#include "base/registry.h"
#include "base/text.h"
#include "portlib/port_list.h"
#include "portlib/supported_monitors.h"

namespace kw {
namespace {

constexpr char kInstallPortKey[] = "Install Port";

struct ExtraValue {
    const char* name;
    std::span<const char> field;
};

struct MonitorAnswer {
    std::string portName;
    DWORD errorCode = 0;
};

/// In the order in which they are written.
std::vector<ExtraValue> ExtraValues(PortKind kind, const PortExtraSettings& extra) {
    const ExtraValue sameAddressRule{"NoCreateSameAddress", extra.noCreateSameAddress};
    if (kind == PortKind::Tcp) return {sameAddressRule, {"QueueName", extra.queueOrUserName}};
    if (kind != PortKind::Ipp) return {};

    std::vector<ExtraValue> values = {sameAddressRule,
                                      {"IPPUserName", extra.queueOrUserName},
                                      {"IPPUserPassword", extra.userPassword},
                                      {"UseProxy", extra.useProxy}};
    if (EqualsNoCase(FieldText(extra.useProxy), "YES")) {
        values.insert(values.end(), {{"ProxyAddress", extra.proxyAddress},
                                     {"ProxyPortNo", extra.proxyPortNo},
                                     {"ProxyUserName", extra.proxyUserName},
                                     {"ProxyUserPassword", extra.proxyUserPassword},
                                     {"ProxyHTTPVer", extra.proxyHttpVersion}});
    }
    values.insert(values.end(), {{"Timeout", extra.timeout}, {"Retry", extra.retry}});
    return values;
}

RegistryKey OpenMonitorKey(const std::string& monitor) {
    return RegistryKey::Open(HKEY_LOCAL_MACHINE, kMonitorsKey + monitor, KEY_ALL_ACCESS);
}

bool WriteRequest(const RegistryKey& key, const PortRequest& request, std::span<const ExtraValue> extra) {
    const auto write = [&](const ExtraValue& value) { return key.SetText(value.name, FieldText(value.field)); };
    return key.SetText("Address", request.address) && key.SetText("Protocol", request.protocol) &&
           key.SetText("PortName", request.portName) && key.SetText("ModelName", "") && key.SetNumber("ErrorCode", 0) &&
           std::ranges::all_of(extra, write);
}

/// Leaves the whole request or none.
bool WriteInstallPortKey(const RegistryKey& monitorKey, const PortRequest& request, std::span<const ExtraValue> extra) {
    if (!monitorKey) return false;
    monitorKey.DeleteSubKey(kInstallPortKey);
    const bool written =
        WriteRequest(RegistryKey::Create(monitorKey.Get(), kInstallPortKey, KEY_ALL_ACCESS), request, extra);
    if (!written) monitorKey.DeleteSubKey(kInstallPortKey);
    return written;
}

MonitorAnswer AskForPort(const RegistryKey& monitorKey, std::string monitor) {
    const bool added = AddPortA(nullptr, GetDesktopWindow(), monitor.data());
    const RegistryKey key = RegistryKey::Open(monitorKey.Get(), kInstallPortKey, KEY_READ);
    if (added) return {.portName = key.Text("PortName")};
    return {.errorCode = key.Number("ErrorCode").value_or(0)};
}

}  // namespace

PortOutcome HandOffToMonitor(const PortRequest& request, PortKind kind, const PortExtraSettings* extra, bool doAdd) {
    const std::optional<SupportedMonitor> monitor = ChooseMonitor(request.monitor);
    if (!monitor) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return {kPortMonitorMissing};
    }
    const Library monitorDll(monitor->dllName);
    if (!monitorDll) return {kPortMonitorMissing};

    const PortSnapshot before;
    // A monitor may refuse a name that it has, or take the request for a change of its port. A request that is only
    // left for the driver installer is still left.
    if (doAdd && before.PortExists(request.portName)) {
        return before.Confirm(request.portName, MonitorsServing(request.monitor));
    }
    const RegistryKey monitorKey = OpenMonitorKey(monitor->name);
    const bool written =
        WriteInstallPortKey(monitorKey, request, extra ? ExtraValues(kind, *extra) : std::vector<ExtraValue>());
    if (!doAdd) return {written ? kPortDone : kPortNotCreated};
    if (!written) return before.Confirm(request.portName, monitor->name);

    const MonitorAnswer answer = AskForPort(monitorKey, monitor->name);
    monitorKey.DeleteSubKey(kInstallPortKey);
    if (answer.errorCode != 0) return {static_cast<int>(answer.errorCode)};
    const std::string& name = answer.portName.empty() ? request.portName : answer.portName;
    return name.empty() ? before.ConfirmAnyNewPort() : before.Confirm(name, monitor->name);
}

LONG DeleteInstallPortKey(const std::string& requestedMonitor) {
    const std::optional<SupportedMonitor> monitor = ChooseMonitor(requestedMonitor);
    if (!monitor) return ERROR_FILE_NOT_FOUND;
    const RegistryKey monitorKey = OpenMonitorKey(monitor->name);
    monitorKey.DeleteSubKey(kInstallPortKey);
    return monitorKey.Status();
}

}  // namespace kw
