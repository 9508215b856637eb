#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/handle.h"
#include "portlib/kwaddport.h"

namespace kw {

/// A port type that means a maker's monitor where one is installed, and the system's own otherwise.
inline constexpr char kPortTypeAuto[] = "TCPAUTO";
/// A port type that means LPR on Windows NT 4.0 and Standard TCP/IP on later systems.
inline constexpr char kPortTypeSystem[] = "OSStandardTCP";
/// The monitor of the maker's port client, which makes the quick mode's network ports.
inline constexpr char kPortClientMonitor[] = "Veltis Portvane";

struct CreatedPort {
    /// 0, a `PortResult`, a monitor's own code or a Win32 error.
    int result = kPortNotCreated;
    /// Empty when the library returned none.
    std::string name;
};

/// KWAddport.dll, loaded for as long as the object lives. A port type is the `Monitor` value of a scenario's port.
class CPortLibrary {
public:
    /// Loads the library of the run's program folder.
    CPortLibrary();
    explicit CPortLibrary(const std::string& path);

    /// False when the file or one of its functions is missing. Every operation then gives ERROR_DLL_NOT_FOUND.
    bool IsLoaded() const;

    /// Creates the port in the way that its type, its protocol and the system call for. Messages are dispatched while
    /// a maker's monitor works, and the user is told when one that was asked for by name is missing. Once `cancelled`
    /// says yes, a port that a maker's monitor did not make is not made in the system's way instead.
    [[nodiscard]] CreatedPort CreatePrinterPort(const PortRequestBlock& request, std::string_view portType,
                                                const PortExtraSettings& extra = {},
                                                const std::function<bool()>& cancelled = {}) const;

    /// Leaves the request with a maker's monitor, for the driver installer to add the port. Gives 0 for a port that
    /// is not such a monitor's.
    [[nodiscard]] int RegisterMonitorPort(std::string_view portType, const PortRequestBlock& request,
                                          const PortExtraSettings& extra) const;
    /// Removes a request that was left with this monitor.
    int DeleteRegPort(const std::string& monitor) const;

private:
    CreatedPort RunPortThread(const PortRequestBlock& request, PortKind kind, const PortExtraSettings& extra,
                              bool tellUser) const;
    CreatedPort AddSystemTcpPort(const PortRequestBlock& request, CreatedPort onOtherSystems) const;

    Library library_;
    decltype(&KWAddPort) addPort_ = library_.Find<decltype(addPort_)>("KWAddPort");
    decltype(&KWAddStandardTCPPort) addTcpPort_ = library_.Find<decltype(addTcpPort_)>("KWAddStandardTCPPort");
    decltype(&KWAddLPRPort) addLprPort_ = library_.Find<decltype(addLprPort_)>("KWAddLPRPort");
    decltype(&KWAddUNCPort) addUncPort_ = library_.Find<decltype(addUncPort_)>("KWAddUNCPort");
    decltype(&KWDeleteRegPort) deleteRegPort_ = library_.Find<decltype(deleteRegPort_)>("KWDeleteRegPort");
};

}  // namespace kw
