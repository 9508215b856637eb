#include "packbuilder/package_scenario.h"

#include "base/file.h"
#include "base/path.h"
#include "base/system.h"
#include "common/credentials/scrambler.h"
#include "packbuilder/ini_file.h"
#include "packbuilder/resource.h"

namespace kw {
namespace {

constexpr char kGenericSection[] = "Generic";

std::string SectionNameOf(const PackInstallEntry& entry) {
    return "Install." + LoadOwnString(entry.product.nameId);
}

std::string SectionLine(const std::string& name, UINT commentId) {
    return "[" + name + "]   ;----------" + LoadOwnString(commentId) + "\r\n\r\n";
}

bool SetScrambled(IniSection& section, const char* key, const std::string& plain) {
    std::string scrambled;
    if (FAILED(ScrambleText(plain, scrambled))) return false;
    section.Set(key, scrambled);
    return true;
}

bool SetAccount(IniSection& section, const InstallAccount& account) {
    return SetScrambled(section, "Domain", account.domain) && SetScrambled(section, "Username", account.user) &&
           SetScrambled(section, "Password", account.password);
}

bool FillGenericSection(IniSection& section, const std::optional<InstallAccount>& account) {
    section.Set("FileVersion", "1.1");
    section.Set("LogFile", "%TEMP%\\tvqz_%MACHINE%.log");
    section.Set("AnotherAuthority", account ? "ON" : "OFF");
    if (account && !SetAccount(section, *account)) return false;
    section.Set("UserTableCSV", "");
    section.Set("LogAppend", "ON");
    section.Set("LogSummary", "ON");
    section.Set("Wipewell", "ON");
    return true;
}

void AddApplicationEntry(IniSection& section, const PackInstallEntry& entry) {
    section.Set("ComponentName", LoadOwnString(entry.product.nameId));
    section.Set("ComponentKind", "Application");
    section.Set("SupportOS", entry.product.supportOs);
    section.Set("Skip", "ON");
    // The wizard runs in "kitwrt", one folder below the top of the package.
    section.Set("Setup", "..\\" + JoinPath(entry.FolderInPackage(), entry.product.setupCommand));
}

}  // namespace

bool WriteScenarioSkeleton(const PackageScenario& scenario, const std::string& path) {
    return WriteFileBytes(path, SectionLine(kGenericSection, IDS_GENERIC_COMMENT) +
                                    SectionLine(SectionNameOf(scenario.entry), IDS_APPLICATION_COMMENT));
}

bool WriteScenarioKeys(const PackageScenario& scenario, const std::string& path) {
    try {
        IniFile file(path);
        if (!FillGenericSection(file.Section(kGenericSection), scenario.account)) return false;
        AddApplicationEntry(file.Section(SectionNameOf(scenario.entry)), scenario.entry);
        return file.Save();
    } catch (const CIniFileException&) {
        return false;
    }
}

}  // namespace kw
