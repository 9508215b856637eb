#include "install/description/registries.h"

#include "base/singleton.h"
#include "base/text.h"
#include "install/engine/install_list.h"

namespace kw {

CPrinterRegistry& GetPrinterRegistry() {
    return Singleton<CPrinterRegistry>::Get();
}

void ReleasePrinterRegistry() {
    Singleton<CPrinterRegistry>::Release();
}

std::string FindPrinterModelName(std::span<const PrinterModelRecord> models, std::string_view systemModelName) {
    for (const PrinterModelRecord& model : models) {
        if (!systemModelName.empty() && EqualsNoCase(model.systemModelName, systemModelName)) return model.modelName;
    }
    return {};
}

std::string JoinItemDriverNames(std::string_view itemKey) {
    const InstallItem* item = GetInstallList().FindInstallItem(itemKey);
    if (!item || !ItemNeedsInputFile(*item)) return {};
    std::vector<std::string> drivers;
    for (const PrinterModelRecord& model : GetPrinterRegistry()) {
        if (EqualsNoCase(model.itemKey, itemKey) && !model.driverName.empty()) drivers.push_back(model.driverName);
    }
    return Join(drivers, ",");
}

CFoundDeviceRegistry& GetFoundDeviceRegistry() {
    return Singleton<CFoundDeviceRegistry>::Get();
}

void ReleaseFoundDeviceRegistry() {
    Singleton<CFoundDeviceRegistry>::Release();
}

}  // namespace kw
