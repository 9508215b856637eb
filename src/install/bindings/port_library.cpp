#include "install/bindings/port_library.h"

#include <optional>

#include "base/message_loop.h"
#include "base/path.h"
#include "base/text.h"
#include "base/thread.h"
#include "common/app_context.h"
#include "common/environment.h"
#include "common/messages.h"
#include "common/os_version.h"

namespace kw {
namespace {

/// The kind of request for a port type that names a maker's monitor; nothing for other types and protocols.
std::optional<PortKind> NamedMonitorKind(std::string_view portType, std::string_view protocol) {
    if (!GetAppContext().HasPortMonitor(portType)) return {};
    if (EqualsNoCase(protocol, kProtocolTcp)) return PortKind::Tcp;
    if (EqualsNoCase(protocol, kProtocolIpp)) return PortKind::Ipp;
    return {};
}

template <typename Export, typename... Arguments>
CreatedPort CallExport(Export add, const PortRequestBlock& request, Arguments... arguments) {
    char name[kPortTextSize] = {};
    const int result = add(&request, name, arguments...);
    const LastErrorGuard lastError;
    return {result, FieldText(name)};
}

void ShowMonitorMissing() {
    MessageBoxA(GetActiveWindow(), GetMessageText(IDS_ERR_NOMONITOR).c_str(), GetMessageText(IDS_CAN_TITLE).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

CPortLibrary::CPortLibrary() : CPortLibrary(GetAppContext().GetProgramFolder() + kPortLibraryFile) {}

CPortLibrary::CPortLibrary(const std::string& path) : library_(path) {}

bool CPortLibrary::IsLoaded() const {
    return addPort_ && addTcpPort_ && addLprPort_ && addUncPort_ && deleteRegPort_;
}

CreatedPort CPortLibrary::CreatePrinterPort(const PortRequestBlock& request, std::string_view portType,
                                            const PortExtraSettings& extra,
                                            const std::function<bool()>& cancelled) const {
    if (!IsLoaded()) return {ERROR_DLL_NOT_FOUND};
    // A monitor may change the current folder.
    const CurrentFolderGuard currentFolder;
    const std::string protocol = FieldText(request.protocol);

    if (const std::optional<PortKind> kind = NamedMonitorKind(portType, protocol)) {
        return RunPortThread(request, *kind, extra, /*tellUser=*/true);
    }
    if (EqualsNoCase(portType, kStandardTcpMonitor) && EqualsNoCase(protocol, kProtocolTcp)) {
        return CallExport(addTcpPort_, request, 0, 0);
    }
    if (EqualsNoCase(portType, kLprMonitor) && EqualsNoCase(protocol, kProtocolLpr)) {
        return CallExport(addLprPort_, request, 0, 0);
    }
    if (EqualsNoCase(protocol, kProtocolUnc)) {
        // Windows 9x prints to a share without a port for it, and the library is not asked, but the address must be
        // a share's as much as there.
        if (GetOsVersionInfo().GetOsKind() == OsKind::Win9x) {
            const std::string share = FieldText(request.address);
            return IsSharePath(share) ? CreatedPort{kPortDone, share} : CreatedPort{ERROR_INVALID_PARAMETER};
        }
        return CallExport(addUncPort_, request);
    }
    if (EqualsNoCase(portType, kPortTypeAuto)) {
        const CreatedPort port = RunPortThread(request, PortKind::Tcp, extra, /*tellUser=*/false);
        // The user may have cancelled while the monitor worked.
        if (port.result == kPortDone || (cancelled && cancelled())) return port;
        return AddSystemTcpPort(request, port);
    }
    if (EqualsNoCase(portType, kPortTypeSystem)) return AddSystemTcpPort(request, {kPortNotCreated});
    return {kPortNotCreated};
}

int CPortLibrary::RegisterMonitorPort(std::string_view portType, const PortRequestBlock& request,
                                      const PortExtraSettings& extra) const {
    if (!IsLoaded()) return ERROR_DLL_NOT_FOUND;
    const std::optional<PortKind> kind =
        EqualsNoCase(portType, kPortTypeAuto) ? PortKind::Tcp : NamedMonitorKind(portType, FieldText(request.protocol));
    return kind ? CallExport(addPort_, request, 0, *kind, &extra, /*doAdd=*/FALSE).result : kPortDone;
}

int CPortLibrary::DeleteRegPort(const std::string& monitor) const {
    return IsLoaded() ? deleteRegPort_(monitor.c_str()) : ERROR_DLL_NOT_FOUND;
}

CreatedPort CPortLibrary::RunPortThread(const PortRequestBlock& request, PortKind kind, const PortExtraSettings& extra,
                                        bool tellUser) const {
    CreatedPort port;
    DWORD lastError = ERROR_SUCCESS;
    const Thread thread([&] {
        port = CallExport(addPort_, request, 0, kind, &extra, /*doAdd=*/TRUE);
        lastError = GetLastError();
    });
    if (!thread) return {static_cast<int>(GetLastError())};
    // The thread uses this function's variables, so it is awaited even after a WM_QUIT.
    if (!WaitPumping(thread.Handle())) thread.Wait();

    if (port.result != kPortMonitorMissing || lastError == ERROR_SUCCESS) return port;
    if (tellUser) ShowMonitorMissing();
    return {static_cast<int>(lastError)};
}

CreatedPort CPortLibrary::AddSystemTcpPort(const PortRequestBlock& request, CreatedPort onOtherSystems) const {
    switch (GetOsVersionInfo().GetOsKind()) {
        case OsKind::Nt4: return CallExport(addLprPort_, request, 0, 0);
        case OsKind::Win2k: return CallExport(addTcpPort_, request, 0, 0);
        default: return onOtherSystems;
    }
}

}  // namespace kw
