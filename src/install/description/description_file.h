// KW.DSC describes an install image for the interactive modes: its languages, printer models and components.
#pragma once

#include <string>
#include <vector>

#include "install/description/profile_reader.h"
#include "install/engine/install_list.h"

namespace kw {

inline constexpr char kDescriptionFile[] = "KW.DSC";

struct SetupScriptEntry {
    std::string section;
    std::string defaultLanguage;
    std::string supportLanguage;
    std::string agreeSla;
    std::string setDir;
    std::string version;
    std::string customLastAction;
};

struct ModelSectionEntry {
    std::string section;
    std::string model;
    std::string modelFileName;
    std::string disableLocalPort;
    std::string deviceFilter;
};

inline constexpr KeyTableEntry<ComponentValues> kComponentKeys[] = {
    {"ComponentName", &ComponentValues::componentName, Presence::Mandatory},
    {"ComponentKind", &ComponentValues::componentKind, Presence::Mandatory},
    {"Quick", &ComponentValues::quick, Presence::Optional, "OFF"},
    {"Custom", &ComponentValues::custom, Presence::Optional, "OFF"},
    {"OneInstall", &ComponentValues::oneInstall, Presence::Optional, "OFF"},
    {"DefaultLanguage", &ComponentValues::defaultLanguage, Presence::Optional, "ENGLISH"},
    {"Administrators", &ComponentValues::administrators, Presence::Optional, "ON"},
    {"DiskSize", &ComponentValues::diskSize, Presence::Optional, "0"},
    {"SupportOS", &ComponentValues::supportOs, Presence::Mandatory},
    {"SupportLanguage", &ComponentValues::supportLanguage, Presence::Optional, "ENGLISH"},
    {"DefaultDirectory", &ComponentValues::defaultDirectory},
    {"Setup", &ComponentValues::setup, Presence::Mandatory},
    {"Silent", &ComponentValues::silent},
    {"Interactive", &ComponentValues::interactive},
    {"Comment", &ComponentValues::comment},
    {"SourcePath", &ComponentValues::sourcePath},
    {"PortType", &ComponentValues::portType},
};

/// Reads the sections into records of raw values.
class CDescriptionFile : public CProfileReader {
public:
    explicit CDescriptionFile(std::string path);

    bool IsLoadFailed() const { return loadFailed_; }

protected:
    std::vector<SetupScriptEntry> scripts_;
    std::vector<ModelSectionEntry> models_;
    std::vector<ComponentValues> components_;
    bool loadFailed_ = false;

private:
    bool ParseSection(const std::string& section, size_t kind) final;
};

}  // namespace kw
