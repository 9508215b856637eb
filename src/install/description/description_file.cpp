#include "install/description/description_file.h"

namespace kw {
namespace {

enum Kind { kSetupScript, kModel, kComponent };
constexpr const char* kKinds[] = {"SetupScript", "Model", kComponentSection};

constexpr KeyTableEntry<SetupScriptEntry> kSetupScriptKeys[] = {
    {"DefaultLanguage", &SetupScriptEntry::defaultLanguage, Presence::Optional, "ENGLISH"},
    {"SupportLanguage", &SetupScriptEntry::supportLanguage, Presence::Mandatory},
    {"AgreeSLA", &SetupScriptEntry::agreeSla, Presence::Optional, "None"},
    {"SetDir", &SetupScriptEntry::setDir},
    {"Version", &SetupScriptEntry::version},
    {"CustomLastAction", &SetupScriptEntry::customLastAction, Presence::Optional, "OFF"},
};

constexpr KeyTableEntry<ModelSectionEntry> kModelKeys[] = {
    {"Model", &ModelSectionEntry::model, Presence::Mandatory},
    {"ModelFileName", &ModelSectionEntry::modelFileName, Presence::Optional, "KWMODEL.CSV"},
    {"DisableLocalPort", &ModelSectionEntry::disableLocalPort},
    {"DeviceFilter", &ModelSectionEntry::deviceFilter, Presence::Optional, "Printer"},
};

}  // namespace

CDescriptionFile::CDescriptionFile(std::string path) : CProfileReader(std::move(path)) {
    loadFailed_ = !ReadAllSections(kKinds);
}

bool CDescriptionFile::ParseSection(const std::string& section, size_t kind) {
    const auto append = [&]<typename Record>(std::vector<Record>& list, const auto& keys) {
        Record record{section};
        if (!ReadRecord(section, keys, record)) return false;
        list.push_back(std::move(record));
        return true;
    };
    switch (kind) {
        case kSetupScript: return append(scripts_, kSetupScriptKeys);
        case kModel: return append(models_, kModelKeys);
        default: return append(components_, kComponentKeys);
    }
}

}  // namespace kw
