// The products that the runner serves. A deployment changes them here and nowhere else.
#pragma once

namespace kw::known {

struct DocProductNames {
    const char* modelX;
    const char* modelY;
};

/// For an installed document product that has left no name in the registry.
inline constexpr DocProductNames kDomesticNames = {"TARVO Veltis Lumenfold", "TARVO Veltis Lumenfold Lt"};
inline constexpr DocProductNames kExportNames = {"TARVO Corbelin Desk", "TARVO Corbelin Desk Lite"};

struct Application {
    const char* file;
    /// Null for the main program, which goes by the installed product's name.
    const char* name;
    /// Set where the name was another before version 4.
    const char* earlyName = nullptr;
};

/// The programs of the document product, none of which may run during an install.
inline constexpr Application kDocApplications[] = {
    {"VLDesk.exe", nullptr},
    {"VLView.exe", "Veltis Viewer"},
    {"VLEdit.exe", "Veltis Page Editor"},
    {"VLLink.exe", "Veltis Auto Link", "Veltis Folder Watch"},
    {"VLTools.exe", "Veltis Tool Palette"},
    {"VLScan.exe", "Veltis Scan Capture"},
    {"VLRead.exe", "Veltis Text Reader"},
    {"VLFind.exe", "Veltis Finder"},
    {"VLBind.exe", "Veltis Binder"},
    {"VLJobs.exe", "Veltis Job History"},
    {"VLBackup.exe", "Veltis Backup"},
    {"VLConfig.exe", "Veltis Settings"},
};

inline constexpr const char* kClientApplications[] = {"PVMon.exe", "PVTray.exe", "PVConfig.exe"};

/// The Start menu folders of the port client. Of several that exist, the last one here names it.
inline constexpr const char* kClientProductNames[] = {
    "TARVO Tamsel Print Client", "TARVO Tamsel Navigator", "Tamsel Print Client",
    "Portvane for Client",       "TARVO Veltis Portvane",  "Veltis Portvane",
};

/// The uninstall key of Sheaf Craft, beside which the document product cannot be installed.
inline constexpr char kOldProductGuid[] = "{6F1B7C52-3A9E-4D08-B5C4-91E27A0D83F6}";

}  // namespace kw::known
