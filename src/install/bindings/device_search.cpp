#include "install/bindings/device_search.h"

#include <span>

#include "base/text.h"
#include "common/app_context.h"
#include "common/messages.h"
#include "standins/discovery/discovery_api.h"

namespace kw {

/// An open discovery. A condition is null once anything has failed.
class CDeviceDiscoveryLib {
public:
    explicit CDeviceDiscoveryLib(const std::string& path) : library_(path) {
        if (library_.HasExports({"NVDQOpen", "NVDQClose", "NVDQCreateSearchParam", "NVDQCreateLogicalSearchParam",
                                 "NVDQClearSearchParam", "NVDQDeleteSearchParam", "NVDQGetDeviceList",
                                 "NVDQGetDeviceList2", "NVDQCancel", "NVDQGetSupportedAttributes"})) {
            discovery_ = library_.Find<decltype(&NVDQOpen)>("NVDQOpen")(1, 0);
        }
    }
    CDeviceDiscoveryLib(const CDeviceDiscoveryLib&) = delete;
    CDeviceDiscoveryLib& operator=(const CDeviceDiscoveryLib&) = delete;
    ~CDeviceDiscoveryLib() {
        if (discovery_) library_.Find<decltype(&NVDQClose)>("NVDQClose")(discovery_);
    }

    bool HasDiscoveryFailed() const { return !discovery_; }
    void Cancel() const { library_.Find<decltype(&NVDQCancel)>("NVDQCancel")(discovery_); }

    SearchParam* Condition(DeviceAttribute attribute, Comparison comparison, const std::string& value) {
        constexpr int kSlots = 128;
        constexpr int kSlotsToSpare = 3;
        if (kSlots - usedSlots_ < kSlotsToSpare) return nullptr;
        return Create<decltype(&NVDQCreateSearchParam)>("NVDQCreateSearchParam", attribute, comparison, value.c_str());
    }

    SearchParam* Combine(SearchParam* added, SearchParam* current, Combination combination) {
        if (!added || !current) return nullptr;
        return Create<decltype(&NVDQCreateLogicalSearchParam)>("NVDQCreateLogicalSearchParam", added, current,
                                                               combination);
    }

    /// There must be at least one value.
    SearchParam* AnyOf(DeviceAttribute attribute, std::span<const std::string> values) {
        SearchParam* any = Condition(attribute, Comparison::Equals, values.front());
        for (const std::string& value : values.subspan(1))
            any = Combine(Condition(attribute, Comparison::Equals, value), any, Combination::Or);
        return any;
    }

    std::span<const FoundDevice> Search(SearchParam* condition) const {
        constexpr DeviceAttribute kWanted[] = {DeviceAttribute::SystemModelName, DeviceAttribute::Address,
                                               DeviceAttribute::Comment};
        const auto getList = library_.Find<decltype(&NVDQGetDeviceList)>("NVDQGetDeviceList");
        const FoundDevice* devices = nullptr;
        int count = 0;
        try {
            if (!condition || getList(discovery_, condition, kWanted, std::size(kWanted), &devices, &count) != 0)
                return {};
        } catch (...) {
            return {};
        }
        return {devices, static_cast<size_t>(count)};
    }

private:
    template <typename Function, typename... Arguments>
    SearchParam* Create(const char* name, Arguments... arguments) {
        SearchParam* created = nullptr;
        ++usedSlots_;
        return library_.Find<Function>(name)(discovery_, arguments..., &created) == 0 ? created : nullptr;
    }

    Library library_;
    Discovery* discovery_ = nullptr;
    int usedSlots_ = 0;
};

namespace {

std::vector<std::string> KindBitsOf(std::string_view filter) {
    const std::vector<std::string> names = SplitString(filter, ',');
    std::vector<std::string> bits;
    for (const DeviceKind& kind : kDeviceKinds) {
        if (ListContainsNoCase(names, kind.name)) bits.push_back(std::to_string(kind.bit));
    }
    if (bits.empty()) bits.push_back(std::to_string(kDeviceKinds[0].bit));
    return bits;
}

std::string ValueOf(const FoundDevice& device, DeviceAttribute attribute) {
    for (const DeviceValue& value : std::span(device.values, device.count)) {
        if (value.attribute == attribute && value.text) return value.text;
    }
    return {};
}

}  // namespace

CDeviceSearch::CDeviceSearch()
    : libraryPath_(GetAppContext().GetProgramFolder() + "NVDQ.DLL"),
      localPortText_(GetMessageText(IDS_PRINT_LPT)),
      models_(GetPrinterRegistry()) {}

std::optional<CFoundDeviceRegistry> CDeviceSearch::RunDeviceSearch() {
    CDeviceDiscoveryLib library(libraryPath_);
    if (library.HasDiscoveryFailed() || models_.empty()) return {};

    CFoundDeviceRegistry found;
    std::vector<std::string> systemNames;
    std::string filter;
    for (const PrinterModelRecord& model : models_) {
        if (ListContainsNoCase(systemNames, model.systemModelName)) continue;
        systemNames.push_back(model.systemModelName);
        filter = model.deviceFilter;
        if (!model.disableLocalPort) found.push_back({model.modelName, localPortText_, "", kLocalPortKind});
    }

    SearchParam* condition = library.AnyOf(DeviceAttribute::SystemModelName, systemNames);
    condition = library.Combine(library.AnyOf(DeviceAttribute::Kind, KindBitsOf(filter)), condition, Combination::And);
    condition = library.Combine(library.Condition(DeviceAttribute::Address, Comparison::Differs, ""), condition,
                                Combination::And);

    const auto devices = SetActiveLibrary(&library) ? library.Search(condition) : std::span<const FoundDevice>();
    SetActiveLibrary(nullptr);
    for (const FoundDevice& device : devices) {
        found.push_back({FindPrinterModelName(models_, ValueOf(device, DeviceAttribute::SystemModelName)),
                         ValueOf(device, DeviceAttribute::Address), ValueOf(device, DeviceAttribute::Comment),
                         kNetworkPortKind});
    }
    return found;
}

bool CDeviceSearch::SetActiveLibrary(CDeviceDiscoveryLib* library) {
    const CriticalSection::Lock lock(lock_);
    active_ = library;
    return !cancelled_;
}

void CDeviceSearch::CancelDeviceDiscovery() {
    const CriticalSection::Lock lock(lock_);
    cancelled_ = true;
    if (active_) active_->Cancel();
}

}  // namespace kw
