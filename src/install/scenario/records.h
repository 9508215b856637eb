// The sections of a scenario, one record each. Values are as the file has them: not expanded, and passwords
// scrambled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/install_log.h"

namespace kw {

// What the name of a section of each kind begins with.
inline constexpr char kGenericSection[] = "Generic";
inline constexpr char kInstallSection[] = "Install.";
inline constexpr char kPrinterObjectSection[] = "PrinterObject.";
inline constexpr char kPortSection[] = "Port.";
inline constexpr char kUninstallSection[] = "Uninstall.";
inline constexpr char kDeleteSection[] = "Delete.";
inline constexpr char kDeletePortSection[] = "DeletePort.";
inline constexpr char kPassThroughSection[] = "PassThrough";

struct GenericEntry {
    std::string section;
    std::string fileVersion;
    std::string logFile;
    std::string anotherAuthority;
    std::string domain;
    std::string username;
    std::string password;
    std::string userTableCsv;
    std::string logAppend;
    std::string logSummary;
    std::string errorOccuredMessage;
    std::string startMessage;
    std::string endMessage;
    std::string displayLanguageId;
    /// When the run began. Only a continuation copy has it.
    std::string time;
    std::string wipewell;
    /// "ON" when the run before the reboot had a warning, or went on past a failure. Only a continuation copy has
    /// them.
    std::string warning;
    std::string failure;
};

struct InstallEntry {
    std::string section;
    bool done = false;
    std::string componentName;
    /// What is written as `ComponentName`. The same, unless the record was built from the user's selection.
    std::string displayName;
    std::string componentKind;
    std::string language;
    std::string sourcePath;
    std::string supportOs;
    std::string defaultDriver;
    std::string initializeFile;
    std::string setup;
    std::string skip;
    std::string startMessage;
    std::string endMessage;
};

struct PrinterObjectEntry {
    std::string section;
    bool done = false;
    std::string printerName;
    std::string driverName;
    std::string supportOs;
    std::string comment;
    std::string setDefault;
    std::string portSectionName;
    std::string userCode;
    std::string initializeFile;
    std::string shared;
    std::string shareName;
    std::string extraOption;
};

struct PortEntry {
    std::string section;
    bool done = false;
    std::string monitor;
    /// Once the record is done, the name that the port really got; empty when it could not be made.
    std::string portName;
    std::string portAddress;
    std::string printProtocol;
    /// These two describe the device that the user picked. No file holds them.
    std::string modelName;
    std::string deviceComment;
    std::string supportOs;
    std::string startMessage;
    std::string endMessage;

    // Only with the protocol "IPP".
    std::string ippUserName;
    std::string ippUserPassword;
    std::string useProxy;
    std::string proxyAddress;
    std::string proxyPortNo;
    std::string proxyUserName;
    std::string proxyUserPassword;
    std::string proxyHttpVer;
    std::string timeout;
    std::string retry;
    // Only with the protocol "TCPF".
    std::string portNumber;

    /// "ON" once `portName` is the name that the port was made or found with, which is handed on as it stands: a name
    /// that a value of the user table gave may hold a "%" or "$" that is no placeholder. The continuation copy keeps
    /// it.
    std::string nameAsMade;
};

/// True when the port's `SupportOS` leaves out the running system, so that no port is made for it here.
bool IsPortForOtherSystems(const PortEntry& port);
/// True when the run has no port for the record: one that could not be made, or one for other systems.
bool HasNoPortHere(const PortEntry& port);

struct UninstallEntry {
    std::string section;
    bool done = false;
    std::string componentName;
    std::string setup;
    std::string startMessage;
    std::string endMessage;
};

/// Read, but neither acted on nor written.
struct DeleteEntry {
    std::string section;
    std::string directory;
    std::string subDirectory;
};

struct DeletePortEntry {
    std::string section;
    bool done = false;
    std::string monitor;
    std::string portName;
    std::string printProtocol;
    std::string startMessage;
    std::string endMessage;
};

/// One key of a PassThrough section, for the driver installer.
struct PassThroughEntry {
    std::string section;
    std::string keyName;
    std::string value;
};

/// Each list is in file order.
struct ScenarioRecords {
    std::vector<GenericEntry> generics;
    std::vector<InstallEntry> installs;
    std::vector<PrinterObjectEntry> printerObjects;
    std::vector<PortEntry> ports;
    std::vector<UninstallEntry> uninstalls;
    std::vector<DeleteEntry> deletes;
    std::vector<DeletePortEntry> deletePorts;
    std::vector<PassThroughEntry> passThroughs;

    /// Empties all lists but `deletePorts` and `passThroughs`.
    void ClearScenarioLists();
    /// Marks the Install. or Uninstall. record of an install item, so that a continued run leaves it out.
    void MarkItemDone(std::string_view itemKey);

    /// The Port. record of the printer; none when the scenario has no such section.
    const PortEntry* FindPortOf(const PrinterObjectEntry& printer) const;
    /// True when the printer's port has no name, as a port that could not be made has, or is not for this system.
    /// The driver installer is not handed such a printer.
    bool LacksPort(const PrinterObjectEntry& printer) const;
    /// For `WriteLogSelectPrinter`: the printers whose ports are still to be made.
    std::vector<LoggedSelection> SelectedPrinters() const;
};

}  // namespace kw
