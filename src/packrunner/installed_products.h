// What the registry says is installed. A missing value is an empty text.
#pragma once

#include <string>

namespace kw {

struct DocProductInfo {
    std::string version;
    /// From version 5 on, this is what packages are compared with.
    std::string systemVersion;
    std::string model;
    std::string subType;
    std::string name;

    bool IsInstalled() const { return !version.empty(); }
    bool IsVersion5OrLater() const;
};

struct ClientInfo {
    std::string version;
    std::string oemType;
    std::string name;

    /// A client before version 4 does not count.
    bool IsInstalled() const;
};

struct InstalledProducts {
    DocProductInfo document;
    ClientInfo client;
};

InstalledProducts ReadInstalledProducts();
bool IsOldProductInstalled();

/// Waits, without a limit, while another install of the document product is under way.
void WaitInstallNowClear();

/// The port client's name as the folders in and below `menuFolder` show it; empty when none does.
std::string FindClientProductName(const std::string& menuFolder);
/// The programs folder of the Start menu of all users; empty when there is none.
std::string CommonProgramsFolder();

}  // namespace kw
