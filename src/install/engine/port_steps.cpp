#include "install/engine/port_steps.h"

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "common/app_context.h"
#include "common/environment.h"
#include "common/error_record.h"
#include "common/os_version.h"
#include "install/bindings/port_library.h"
#include "install/bindings/spooler.h"
#include "install/engine/info_message.h"
#include "install/engine/install_list.h"
#include "install/scenario/key_tables.h"
#include "install/scenario/scenario_document.h"

namespace kw {
namespace {

// The first numbers of the error details.
constexpr int kDeleteLibraryPlace = 10;
constexpr int kDeletePlace = 11;
constexpr int kLibraryPlace = 25;
constexpr int kCredentialPlace = 26;
constexpr int kCreatePlace = 27;

constexpr char kRawPortNumber[] = "9100";

enum class PortOutcome {
    Made,
    /// A network port of the monitor asked for was there before, and is used as it is.
    Existed,
    /// A local port, which is never made, or a share where the system prints without a port.
    NotNeeded,
    /// The record is not for this system.
    Skipped,
    Failed,
    /// The run was cancelled before the port was started; the record is as it was.
    Cancelled,
};

/// A copy with all values expanded, as the run uses them.
PortEntry Expanded(const PortEntry& port) {
    PortEntry copy = port;
    const auto expand = [&](const auto& keys) {
        for (const auto& key : keys) copy.*key.field = ExpandForSection(port.*key.field, port.section);
    };
    expand(kPortAddressKeys);
    expand(kPortStepKeys);
    expand(kIppKeys);
    expand(kTcpKeys);
    copy.modelName = ExpandForSection(port.modelName, port.section);
    return copy;
}

bool IsLocalPort(const PortEntry& port) {
    const std::string protocols[] = {kProtocolTcp, kProtocolIpp, kProtocolLpr, kProtocolUnc};
    return !ListContainsNoCase(protocols, port.printProtocol) && !EqualsNoCase(port.monitor, kPortTypeAuto) &&
           !EqualsNoCase(port.monitor, kPortTypeSystem);
}

std::string LocalPortName(const std::string& wanted, const std::vector<std::string>& ports) {
    if (wanted.empty()) return PickLocalPortName(ports);
    if (EqualsNoCase(wanted, "LPT")) return PickLptPortName(ports);
    if (EqualsNoCase(wanted, "COM")) return PickComPortName(ports);
    return wanted;
}

/// Records the error of a port that cannot be made.
std::nullopt_t FailPort(const std::string& parameter, int place, int code) {
    GetErrorRecord().SetError(Error::Port, parameter);
    GetErrorRecord().SetErrorDetail(place, code);
    return std::nullopt;
}

bool IsHandedOver(const PortEntry& port, std::string_view protocol) {
    return GetAppContext().HasPortMonitor(port.monitor) && EqualsNoCase(port.printProtocol, protocol);
}

bool HasReadableCredentials(const PortEntry& port) {
    return UnscrambleCredential(port.ippUserName) && UnscrambleCredential(port.ippUserPassword) &&
           UnscrambleCredential(port.proxyUserName) && UnscrambleCredential(port.proxyUserPassword);
}

struct Request {
    PortRequestBlock block{};
    PortExtraSettings extra{};
};

/// Nothing when a value is too long for its field.
std::optional<Request> RequestFor(const PortEntry& port) {
    bool fits = true;
    const auto set = [&](std::span<char> field, std::string_view text, std::string_view whenEmpty = "") {
        fits = SetFieldText(field, text.empty() ? whenEmpty : text) && fits;
    };

    Request request;
    auto& [block, extra] = request;
    const bool automatic = EqualsNoCase(port.monitor, kPortTypeAuto);
    set(block.protocol, automatic ? kProtocolTcp : port.printProtocol);
    set(block.address, port.portAddress);
    set(block.portName, port.portName);
    set(block.queueOrModel, port.modelName);
    set(block.monitor, port.monitor);

    if (automatic || IsHandedOver(port, kProtocolTcp)) {
        set(extra.noCreateSameAddress, "YES");
        set(extra.queueOrUserName, automatic ? "" : port.portNumber, kRawPortNumber);
    } else if (IsHandedOver(port, kProtocolIpp)) {
        set(extra.noCreateSameAddress, "YES");
        set(extra.queueOrUserName, port.ippUserName);
        set(extra.userPassword, port.ippUserPassword);
        set(extra.useProxy, port.useProxy, "NO");
        set(extra.proxyAddress, port.proxyAddress);
        set(extra.proxyPortNo, port.proxyPortNo, "8080");
        set(extra.proxyUserName, port.proxyUserName);
        set(extra.proxyUserPassword, port.proxyUserPassword);
        set(extra.proxyHttpVersion, port.proxyHttpVer, "1.1");
        set(extra.timeout, port.timeout, "900");
        set(extra.retry, port.retry, "30");
    }
    if (!fits) return {};
    return request;
}

/// The name of a local port, which the run does not make but only uses; nothing, with the error recorded, when
/// the spooler does not list it. A printer that pools several ports has them in its port field, between commas,
/// and each of them must be listed.
std::optional<std::string> UseLocalPort(const PortEntry& port, const std::vector<std::string>& ports) {
    const std::string name = LocalPortName(port.portName, ports);
    std::vector<std::string> pooled = SplitExactly(name, ',');
    for (std::string& part : pooled) {
        part = Trim(part);
        // An empty part has no name of its own to be given by.
        if (!ListContainsNoCase(ports, part))
            return FailPort(part.empty() ? name : part, kCreatePlace, kPortNotCreated);
    }
    return Join(pooled, ",");
}

/// The name of the new port; nothing, with the error recorded, when it cannot be made.
std::optional<std::string> CreateNetworkPort(const CPortLibrary& library, const PortEntry& port,
                                             const CancelQuery& cancelled) {
    const auto fail = [&](int place, int code) { return FailPort(port.portAddress, place, code); };
    if (IsHandedOver(port, kProtocolIpp) && !HasReadableCredentials(port)) return fail(kCredentialPlace, 0);
    const std::optional<Request> request = RequestFor(port);
    if (!request) return fail(kCreatePlace, ERROR_INSUFFICIENT_BUFFER);
    const CreatedPort created = library.CreatePrinterPort(request->block, port.monitor, request->extra, cancelled);
    if (created.result != kPortDone) return fail(kCreatePlace, created.result);
    return created.name;
}

/// The name by which the log gives a port that was not made.
std::string RequestedName(const PortEntry& values) {
    if (!values.portName.empty()) return values.portName;
    // A local port that the system picks has neither.
    return values.portAddress.empty() ? values.section : values.portAddress;
}

/// Makes the port of a pending record, which then holds its name, or nothing when it failed. `values` are the
/// record's, expanded. Without a library, each port that this system needs fails. For a port that was there,
/// `address` gets the address that it prints to, where the system tells it.
PortOutcome CreatePort(const CPortLibrary& library, PortEntry& port, const PortEntry& values,
                       const CancelQuery& cancelled, std::string& address) {
    if (IsPortForOtherSystems(port)) {
        port.portName = values.portAddress;
        // So that a continued run does not list it again.
        port.done = true;
        return PortOutcome::Skipped;
    }

    std::optional<std::string> name;
    std::optional<PortInfo> existing;
    const bool isLocal = IsLocalPort(values);
    if (library.IsLoaded()) {
        ShowInfoMessage(values.startMessage);
        // The page's Cancel works while the message is open.
        if (cancelled && cancelled()) return PortOutcome::Cancelled;
        // The library gives an existing port of the asked name as its answer, which the log lists apart from new ones.
        const std::vector<PortInfo> before = EnumPortInfo();
        std::vector<std::string> names;
        for (const PortInfo& listed : before) names.push_back(listed.name);
        name = isLocal ? UseLocalPort(values, names) : CreateNetworkPort(library, values, cancelled);
        // What a monitor did not make while the user cancelled is left to the cancel, which asks nothing more.
        if (!name && cancelled && cancelled()) return PortOutcome::Cancelled;
        const auto found = std::ranges::find_if(
            before, [&](const PortInfo& listed) { return name && EqualsNoCase(listed.name, *name); });
        if (found != before.end()) existing = *found;
    }
    // No name also for a port that was named in the scenario, so that the driver installer is handed no printer on it.
    port.portName = name.value_or("");
    port.nameAsMade = name ? "ON" : "";
    // Also after a failure, so that a continued run does not try again.
    port.done = true;
    if (!name) return PortOutcome::Failed;
    ShowInfoMessage(values.endMessage);
    // Windows 9x prints to a share without having a port for it.
    const bool isShareOn9x =
        EqualsNoCase(values.printProtocol, kProtocolUnc) && GetOsVersionInfo().GetOsKind() == OsKind::Win9x;
    if (isLocal || isShareOn9x) return PortOutcome::NotNeeded;
    if (!existing) return PortOutcome::Made;
    address = QueryPortAddress(*existing);
    return PortOutcome::Existed;
}

std::vector<std::string> PortsToDelete(const DeletePortEntry& entry) {
    std::vector<std::string> names;
    if (const std::string monitor = ExpandForSection(entry.monitor, entry.section);
        GetAppContext().HasPortMonitor(monitor)) {
        for (const PortInfo& port : EnumPortInfo()) {
            if (EqualsNoCase(port.monitor, monitor)) names.push_back(port.name);
        }
    } else if (const std::string name = ExpandForSection(entry.portName, entry.section); !name.empty()) {
        if (!EqualsNoCase(name, "FILE:")) names.push_back(name);
    }
    return names;
}

/// Records the error for the pending entries, by the monitors or ports that they name.
void RefuseDeletion(std::span<const DeletePortEntry> entries, const DeletionErrorHandler& report) {
    std::vector<std::string> named;
    for (const DeletePortEntry& entry : entries) {
        if (entry.done) continue;
        const std::string monitor = ExpandForSection(entry.monitor, entry.section);
        const std::string port = ExpandForSection(entry.portName, entry.section);
        // Without the library the supported monitors may be unknown, and an entry that names only a monitor still
        // asked for ports to go.
        const bool byMonitor = GetAppContext().HasPortMonitor(monitor) || port.empty();
        if (std::string name = byMonitor ? monitor : port; !name.empty()) named.push_back(std::move(name));
    }
    if (named.empty()) return;
    GetErrorRecord().SetError(Error::DeletePort, Join(named, ","));
    GetErrorRecord().SetErrorDetail(kDeleteLibraryPlace, 0);
    report(true);
}

}  // namespace

bool HasSupportedPortMonitor() {
    return std::ranges::any_of(EnumPortMonitors(),
                               [](const std::string& monitor) { return GetAppContext().HasPortMonitor(monitor); });
}

std::vector<PortEntry*> CollectMonitorPorts(std::span<PortEntry> ports) {
    struct Choice {
        PortEntry* port;
        std::string monitor;
        std::string protocol;
    };
    std::vector<Choice> choices;
    for (PortEntry& port : ports) {
        // No monitor makes it here; the pass over all ports lists it as skipped, once.
        if (IsPortForOtherSystems(port)) continue;
        choices.push_back(
            {&port, ExpandForSection(port.monitor, port.section), ExpandForSection(port.printProtocol, port.section)});
    }
    std::vector<PortEntry*> collected;
    for (const std::string& monitor : GetAppContext().GetPortMonitorNames()) {
        for (const char* protocol : {kProtocolTcp, kProtocolIpp}) {
            for (const Choice& choice : choices) {
                if (choice.monitor == monitor && EqualsNoCase(choice.protocol, protocol)) {
                    collected.push_back(choice.port);
                }
            }
        }
    }
    for (const Choice& choice : choices) {
        if (EqualsNoCase(choice.monitor, kPortTypeAuto)) collected.push_back(choice.port);
    }
    return collected;
}

std::vector<std::string> LaterPorts(std::span<const PortEntry> ports, std::span<PortEntry* const> tried) {
    std::vector<std::string> names;
    for (const PortEntry& port : ports) {
        if (port.done || IsPortForOtherSystems(port) || std::ranges::find(tried, &port) != tried.end()) continue;
        names.push_back(RequestedName(Expanded(port)));
    }
    return names;
}

CPortSteps::CPortSteps() = default;
CPortSteps::~CPortSteps() = default;

PortPassResult CPortSteps::CreateScenarioPorts(std::span<PortEntry> ports, const PortFailureHandler& goOn,
                                               const CancelQuery& cancelled) {
    std::vector<PortEntry*> all;
    for (PortEntry& port : ports) all.push_back(&port);
    return CreateCollectedPorts(all, goOn, cancelled);
}

PortPassResult CPortSteps::CreateCollectedPorts(std::span<PortEntry* const> ports, const PortFailureHandler& goOn,
                                                const CancelQuery& cancelled) {
    PortPassResult result;
    const bool loaded = Library().IsLoaded();
    bool goingOn = true;
    // One question for all the ports, which would fail alike.
    if (!loaded) {
        GetErrorRecord().SetError(Error::FileLoad, kPortLibraryFile);
        GetErrorRecord().SetErrorDetail(kLibraryPlace, 0);
        goingOn = goOn();
    }
    for (PortEntry* port : ports) {
        if (port->done) continue;
        const PortEntry values = Expanded(*port);
        // A Cancel may have come while a maker's monitor made the port before.
        if (cancelled && cancelled()) goingOn = false;
        if (!goingOn) {
            if (!IsPortForOtherSystems(*port)) result.leftOut.push_back(RequestedName(values));
            continue;
        }
        std::string address;
        switch (CreatePort(Library(), *port, values, cancelled, address)) {
            case PortOutcome::Made: result.made.push_back(port->portName); break;
            case PortOutcome::Existed:
                result.existing.push_back(port->portName);
                if (!address.empty() && !values.portAddress.empty() && !EqualsNoCase(address, values.portAddress)) {
                    result.elsewhere.push_back({port->portName, address, values.portAddress});
                }
                break;
            case PortOutcome::NotNeeded: break;
            case PortOutcome::Skipped: result.skipped.push_back(RequestedName(values)); break;
            case PortOutcome::Failed:
                result.leftOut.push_back(RequestedName(values));
                if (loaded) goingOn = goOn();
                break;
            case PortOutcome::Cancelled:
                result.leftOut.push_back(RequestedName(values));
                goingOn = false;
                break;
        }
    }
    return result;
}

std::vector<std::string> CPortSteps::DeleteScenarioPorts(std::span<DeletePortEntry> entries,
                                                         const DeletionErrorHandler& report) {
    if (!Library().IsLoaded()) {
        RefuseDeletion(entries, report);
        return {};
    }
    std::vector<std::string> deleted, inUse, failed;
    int lastFailure = ERROR_SUCCESS;
    for (DeletePortEntry& entry : entries) {
        if (entry.done) continue;
        ShowInfoMessage(ExpandForSection(entry.startMessage, entry.section));
        for (const std::string& name : PortsToDelete(entry)) {
            switch (const int result = DeletePrinterPort(name)) {
                case ERROR_SUCCESS: deleted.push_back(name); break;
                case ERROR_BUSY: inUse.push_back(name); break;
                case ERROR_INVALID_PARAMETER: break;  // There is no such port.
                default: failed.push_back(name); lastFailure = result;
            }
        }
        // A continued run would otherwise delete the ports that this one goes on to make.
        entry.done = true;
        ShowInfoMessage(ExpandForSection(entry.endMessage, entry.section));
    }
    // The error record keeps one error, and each list is news of its own.
    if (!inUse.empty()) {
        GetErrorRecord().SetError(Error::UsingPort, Join(inUse, ","));
        report(false);
    }
    if (!failed.empty()) {
        GetErrorRecord().SetError(Error::DeletePort, Join(failed, ","));
        GetErrorRecord().SetErrorDetail(kDeletePlace, lastFailure);
        report(true);
    }
    return deleted;
}

void CPortSteps::EngineDeleteRegPort(const std::string& monitor) {
    Library().DeleteRegPort(monitor);
}

CPortLibrary& CPortSteps::Library() {
    if (!library_) library_ = std::make_unique<CPortLibrary>();
    return *library_;
}

}  // namespace kw
