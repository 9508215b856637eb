// The keys of each kind of section, in the order in which they are written. The reader and the writer both go by
// these tables. A record with a `done` flag also has the key `Done`, which comes last.
#pragma once

#include "common/key_table_reader.h"
#include "install/scenario/records.h"

namespace kw {

inline constexpr char kDoneKey[] = "Done";

// A continuation copy begins with the first of these sections and ends with the second, each saying how many
// sections lie between them, so that a copy cut short is not taken for a whole one. Copies written by earlier
// versions have neither, and are whole.
inline constexpr char kCopyStartSection[] = "ScenarioCopy";
inline constexpr char kCopyEndSection[] = "ScenarioCopyEnd";
inline constexpr char kCopySectionsKey[] = "Sections";

template <typename Record>
concept HasDoneFlag = requires(Record record) {
    record.done;
};

inline constexpr KeyTableEntry<GenericEntry> kGenericKeys[] = {
    {"FileVersion", &GenericEntry::fileVersion, Presence::Mandatory},
    {"LogFile", &GenericEntry::logFile},
    {"AnotherAuthority", &GenericEntry::anotherAuthority},
    {"Domain", &GenericEntry::domain},
    {"Username", &GenericEntry::username},
    {"Password", &GenericEntry::password},
    {"UserTableCSV", &GenericEntry::userTableCsv},
    {"LogAppend", &GenericEntry::logAppend},
    {"LogSummary", &GenericEntry::logSummary},
    {"ErrorOccuredMessage", &GenericEntry::errorOccuredMessage},
    {"StartMessage", &GenericEntry::startMessage},
    {"EndMessage", &GenericEntry::endMessage},
    {"DisplayLanguageID", &GenericEntry::displayLanguageId},
    {"Time", &GenericEntry::time},
    {"Wipewell", &GenericEntry::wipewell},
    {"Warning", &GenericEntry::warning},
    {"Failure", &GenericEntry::failure},
};

inline constexpr KeyTableEntry<InstallEntry> kInstallKeys[] = {
    {"ComponentName", &InstallEntry::displayName, Presence::Mandatory},
    {"ComponentKind", &InstallEntry::componentKind, Presence::Mandatory},
    {"Language", &InstallEntry::language},
    {"SourcePath", &InstallEntry::sourcePath},
    {"SupportOS", &InstallEntry::supportOs},
    {"DefaultDriver", &InstallEntry::defaultDriver},
    {"InitializeFile", &InstallEntry::initializeFile},
    {"Setup", &InstallEntry::setup},
    {"Skip", &InstallEntry::skip},
    {"StartMessage", &InstallEntry::startMessage},
    {"EndMessage", &InstallEntry::endMessage},
};

inline constexpr KeyTableEntry<PrinterObjectEntry> kPrinterObjectKeys[] = {
    {"PrinterName", &PrinterObjectEntry::printerName},
    {"DriverName", &PrinterObjectEntry::driverName, Presence::Mandatory},
    {"SupportOS", &PrinterObjectEntry::supportOs},
    {"Comment", &PrinterObjectEntry::comment},
    {"SetDefault", &PrinterObjectEntry::setDefault},
    {"PortSectionName", &PrinterObjectEntry::portSectionName, Presence::Mandatory},
    {"UserCode", &PrinterObjectEntry::userCode},
    {"InitializeFile", &PrinterObjectEntry::initializeFile},
    {"Shared", &PrinterObjectEntry::shared},
    {"ShareName", &PrinterObjectEntry::shareName},
    {"ExtraOption", &PrinterObjectEntry::extraOption},
};

// A Port. section has the keys of all the next five tables.
inline constexpr KeyTableEntry<PortEntry> kPortAddressKeys[] = {
    {"Monitor", &PortEntry::monitor},
    {"PortName", &PortEntry::portName},
    {"PortAddress", &PortEntry::portAddress},
    {"PrintProtocol", &PortEntry::printProtocol},
};

inline constexpr KeyTableEntry<PortEntry> kPortStepKeys[] = {
    {"SupportOS", &PortEntry::supportOs},
    {"StartMessage", &PortEntry::startMessage},
    {"EndMessage", &PortEntry::endMessage},
};

inline constexpr KeyTableEntry<PortEntry> kIppKeys[] = {
    {"IPPUserName", &PortEntry::ippUserName},
    {"IPPUserPassword", &PortEntry::ippUserPassword},
    {"UseProxy", &PortEntry::useProxy},
    {"ProxyAddress", &PortEntry::proxyAddress},
    {"ProxyPortNo", &PortEntry::proxyPortNo},
    {"ProxyUserName", &PortEntry::proxyUserName},
    {"ProxyUserPassword", &PortEntry::proxyUserPassword},
    {"ProxyHTTPVer", &PortEntry::proxyHttpVer},
    {"Timeout", &PortEntry::timeout},
    {"Retry", &PortEntry::retry},
};

inline constexpr KeyTableEntry<PortEntry> kTcpKeys[] = {
    {"PortNumber", &PortEntry::portNumber},
};

inline constexpr KeyTableEntry<PortEntry> kPortCopyKeys[] = {
    {"NameAsMade", &PortEntry::nameAsMade},
};

inline constexpr KeyTableEntry<UninstallEntry> kUninstallKeys[] = {
    {"ComponentName", &UninstallEntry::componentName},
    {"Setup", &UninstallEntry::setup},
    {"StartMessage", &UninstallEntry::startMessage},
    {"EndMessage", &UninstallEntry::endMessage},
};

inline constexpr KeyTableEntry<DeleteEntry> kDeleteKeys[] = {
    {"Directory", &DeleteEntry::directory},
    {"SubDirectory", &DeleteEntry::subDirectory},
};

inline constexpr KeyTableEntry<DeletePortEntry> kDeletePortKeys[] = {
    {"Monitor", &DeletePortEntry::monitor},
    {"PortName", &DeletePortEntry::portName},
    {"PrintProtocol", &DeletePortEntry::printProtocol},
    {"StartMessage", &DeletePortEntry::startMessage},
    {"EndMessage", &DeletePortEntry::endMessage},
};

}  // namespace kw
