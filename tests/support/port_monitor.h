// Port monitors for the tests, and what they were given.
#pragma once

#include <windows.h>

#include <string>

#include "base/registry.h"
#include "portlib/kwaddport.h"
#include "support/system.h"

namespace kw::test {

/// The test monitor, installed in the spooler under a name, for every process of the prefix:
///
///     const PortMonitor tcp(kStandardTcpMonitor), lpr(kLprMonitor), maker("Veltis Portvane");
///     PutFile(folder + "KW.INI", maker.IniSection());
///
/// As a maker's monitor it names a port as asked, or else "KW_" + address. The LPR monitor needs "Spooler" started.
class PortMonitor {
public:
    /// `dllName` is the file that it gets in the system folder; by default one made from the name.
    explicit PortMonitor(std::string name, const std::string& dllName = "");

    const std::string& Name() const { return name_; }
    /// The section of KW.INI that makes it a supported monitor.
    std::string IniSection() const;

    /// From now on it ignores the name that is asked for. It writes its own back only when `told`.
    void UseOwnName(const std::string& name, bool told = true) const;
    /// From now on it adds and deletes nothing, and answers with this code.
    void FailWith(DWORD code) const;
    /// From now on it works again.
    void StopFailing() const;
    /// While it works on a request, this port appears as well.
    void AddStrayPort(const std::string& name) const;
    /// While it is held, it does not answer a request.
    void Hold(bool held) const;
    /// Gives it a port without a request; a Standard TCP/IP port gets a record with the address.
    void PutPort(const std::string& name, const std::string& address = "") const;
    /// From now on the spooler lists its ports under this monitor name.
    void ListAs(const std::string& monitor) const;

    Strings Ports() const;
    /// The request that made the port, or its LPR entry, as "name=value" in alphabetical order.
    Strings PortValues(const std::string& port) const;
    /// The record that made a Standard TCP/IP port.
    PortData1 PortData(const std::string& port) const;
    /// The values of its "Install Port" key; none when there is no such key.
    Strings PendingRequest() const;

    RegistryKey Key(const std::string& subKey = "") const;

private:
    std::string name_;
    std::string dllName_;
};

PortRequestBlock PortBlock(const std::string& protocol, const std::string& address, const std::string& portName = "",
                           const std::string& monitor = "");

/// Whether the spooler lists a port of exactly this name.
bool SpoolerHasPort(const std::string& name);
/// Adds a local printer, shared as "SHARE", with the driver "Test Driver" and its "Test Language Monitor".
void AddTestPrinter(std::string name, std::string port);

/// Starts the service, such as "Spooler", and returns its process id.
DWORD StartTestService(const std::string& name);
/// 0 unless the service is running.
DWORD ServiceProcessId(const std::string& name);

}  // namespace kw::test
