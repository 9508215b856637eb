#include <algorithm>
#include <exception>

#include "base/text.h"
#include "portlib/hand_off.h"
#include "portlib/kwaddport.h"
#include "portlib/supported_monitors.h"
#include "portlib/system_ports.h"

namespace kw {
namespace {

/// No exception may leave the DLL.
template <typename Work>
int Guarded(Work work) {
    try {
        return work();
    } catch (const std::exception&) {
        return ERROR_CAN_NOT_COMPLETE;
    }
}

template <typename Method>
int RunMethod(const PortRequestBlock* block, char* portName, Method method) {
    if (!block) return ERROR_INVALID_PARAMETER;
    return Guarded([&]() -> int {
        const PortOutcome outcome = method(PortRequest(*block));
        if (outcome.portName.empty() || !portName) return outcome.result;
        return SetFieldText({portName, kPortTextSize}, outcome.portName) ? kPortDone : kPortNotCreated;
    });
}

}  // namespace

int KWAddPort(const PortRequestBlock* request, char* portName, int, PortKind kind, const PortExtraSettings* extra,
              int doAdd) {
    return RunMethod(request, portName,
                     [&](const PortRequest& copy) { return HandOffToMonitor(copy, kind, extra, doAdd); });
}

int KWAddStandardTCPPort(const PortRequestBlock* request, char* portName, int, int) {
    return RunMethod(request, portName, AddStandardTcpPort);
}

int KWAddLPRPort(const PortRequestBlock* request, char* portName, int, int) {
    return RunMethod(request, portName, AddLprPort);
}

int KWAddUNCPort(const PortRequestBlock* request, char* portName) {
    return RunMethod(request, portName, AddUncPort);
}

int KWDeleteRegPort(const char* monitor) {
    if (!monitor) return ERROR_INVALID_PARAMETER;
    return Guarded([&] { return DeleteInstallPortKey(monitor); });
}

int KWGetPortMonitors(char** names, int* count) {
    if (!count) return ERROR_INVALID_PARAMETER;
    *count = 0;
    return Guarded([&]() -> int {
        // After an incomplete section the monitors before it are still given: they are the ones that KWAddPort uses.
        const SupportedMonitors supported = ReadSilentAddPortIni();
        if (names &&
            !std::all_of(names, names + supported.monitors.size(), [](const char* name) { return name != nullptr; })) {
            return ERROR_INVALID_PARAMETER;
        }
        for (const SupportedMonitor& monitor : supported.monitors) {
            if (names && !SetFieldText({names[*count], kMonitorNameSize}, monitor.name)) return kPortIniIncomplete;
            ++*count;
        }
        return supported.result;
    });
}

}  // namespace kw
