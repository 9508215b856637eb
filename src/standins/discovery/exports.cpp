#include <functional>
#include <list>
#include <span>

#include "base/text.h"
#include "standins/discovery/device_source.h"
#include "standins/discovery/discovery_api.h"

namespace kw {

struct SearchParam {
    /// A combination holds copies of its parts, so those can be deleted.
    std::function<bool(const CsvRow&)> matches;
};

struct Discovery {
    std::atomic<bool> cancelled = false;
    std::list<SearchParam> params;
    // The last result.
    std::vector<CsvRow> rows;
    std::list<std::vector<DeviceValue>> values;
    std::vector<FoundDevice> devices;
};

namespace {

enum Result { kDone, kFailed };

using enum DeviceAttribute;
constexpr DeviceAttribute kAttributes[] = {SystemModelName, Kind, Comment, Address};

const char* TextOf(const CsvRow& device, DeviceAttribute attribute) {
    switch (attribute) {
        case SystemModelName: return device[kSystemModelColumn].c_str();
        case Address: return device[kAddressColumn].c_str();
        case Comment: return device[kCommentColumn].c_str();
        case Kind: return device[kKindColumn].c_str();
    }
    return "";
}

bool HasValue(const CsvRow& device, DeviceAttribute attribute, const std::string& value) {
    if (attribute != Kind) return EqualsNoCase(TextOf(device, attribute), value);
    // A device that is several things lists them in quotes.
    const std::vector<std::string> kinds = SplitString(device[kKindColumn], ',');
    for (const DeviceKind& kind : kDeviceKinds) {
        if ((kind.bit & ToInt(value)) && ListContainsNoCase(kinds, kind.name)) return true;
    }
    return false;
}

}  // namespace

__declspec(dllexport) Discovery* NVDQOpen(int, int) {
    return new Discovery;
}

__declspec(dllexport) void NVDQClose(Discovery* discovery) {
    delete discovery;
}

__declspec(dllexport) int NVDQCreateSearchParam(Discovery* discovery, DeviceAttribute attribute, Comparison comparison,
                                                const char* value, SearchParam** created) {
    *created = &discovery->params.emplace_back([=, text = std::string(value)](const CsvRow& device) {
        return HasValue(device, attribute, text) == (comparison == Comparison::Equals);
    });
    return kDone;
}

__declspec(dllexport) int NVDQCreateLogicalSearchParam(Discovery* discovery, SearchParam* first, SearchParam* second,
                                                       Combination combination, SearchParam** created) {
    if (!first || !second) return kFailed;
    *created =
        &discovery->params.emplace_back([combination, a = first->matches, b = second->matches](const CsvRow& device) {
            return combination == Combination::And ? a(device) && b(device) : a(device) || b(device);
        });
    return kDone;
}

__declspec(dllexport) int NVDQDeleteSearchParam(Discovery* discovery, SearchParam* param) {
    return discovery->params.remove_if([&](const SearchParam& own) { return &own == param; }) ? kDone : kFailed;
}

__declspec(dllexport) int NVDQClearSearchParam(Discovery* discovery) {
    discovery->params.clear();
    return kDone;
}

__declspec(dllexport) int NVDQGetDeviceList(Discovery* discovery, SearchParam* condition,
                                            const DeviceAttribute* attributes, int attributeCount,
                                            const FoundDevice** devices, int* count) {
    auto rows = ReadDevices(discovery->cancelled);
    if (!rows) return kFailed;
    discovery->rows = std::move(*rows);
    discovery->values.clear();
    discovery->devices.clear();
    for (const CsvRow& row : discovery->rows) {
        if (discovery->cancelled) break;
        if (condition && !condition->matches(row)) continue;
        std::vector<DeviceValue>& values = discovery->values.emplace_back();
        for (const DeviceAttribute attribute : std::span(attributes, attributeCount))
            values.push_back({attribute, TextOf(row, attribute)});
        discovery->devices.push_back({attributeCount, values.data()});
    }
    *devices = discovery->devices.data();
    *count = static_cast<int>(discovery->devices.size());
    return kDone;
}

__declspec(dllexport) int NVDQGetDeviceList2(Discovery* discovery, const FoundDevice** devices, int* count) {
    return NVDQGetDeviceList(discovery, nullptr, kAttributes, std::size(kAttributes), devices, count);
}

__declspec(dllexport) int NVDQGetSupportedAttributes(Discovery*, const DeviceAttribute** attributes, int* count) {
    *attributes = kAttributes;
    *count = std::size(kAttributes);
    return kDone;
}

__declspec(dllexport) void NVDQCancel(Discovery* discovery) {
    discovery->cancelled = true;
}

}  // namespace kw
