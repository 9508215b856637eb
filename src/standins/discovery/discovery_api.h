// The exports of NVDQ.DLL, which finds devices. This one searches no network: it reads "NVDQ.CSV" beside itself,
// with "#" comments and one row for each device. Without that file there are no devices.
//
//     system model name,address,comment,device kind
//
// Functions that return an int return 0 on success. Only `NVDQCancel` may be called from another thread.
#pragma once

namespace kw {

enum class DeviceAttribute : int { SystemModelName = 1, Kind = 2, Comment = 3, Address = 7 };

/// Texts compare in any letter case. A kind is compared with its bit, written in decimal.
enum class Comparison : int { Equals, Differs };
enum class Combination : int { And, Or };

struct DeviceKind {
    const char* name;
    int bit;
};
inline constexpr DeviceKind kDeviceKinds[] = {{"Printer", 1}, {"Fax", 4}, {"Scanner", 2}, {"Copier", 8}};

struct DeviceValue {
    DeviceAttribute attribute;
    const char* text;
};

struct FoundDevice {
    int count;
    const DeviceValue* values;
};

struct Discovery;
/// Belongs to its discovery, as do the results, which last until the next search.
struct SearchParam;

extern "C" {
/// Null on failure. The arguments are 1 and 0.
Discovery* NVDQOpen(int version, int flags);
void NVDQClose(Discovery* discovery);

int NVDQCreateSearchParam(Discovery* discovery, DeviceAttribute attribute, Comparison comparison, const char* value,
                          SearchParam** created);
int NVDQCreateLogicalSearchParam(Discovery* discovery, SearchParam* first, SearchParam* second, Combination combination,
                                 SearchParam** created);
int NVDQDeleteSearchParam(Discovery* discovery, SearchParam* param);
/// Deletes them all.
int NVDQClearSearchParam(Discovery* discovery);

int NVDQGetDeviceList(Discovery* discovery, SearchParam* condition, const DeviceAttribute* attributes,
                      int attributeCount, const FoundDevice** devices, int* count);
/// Every device, with every attribute.
int NVDQGetDeviceList2(Discovery* discovery, const FoundDevice** devices, int* count);
int NVDQGetSupportedAttributes(Discovery* discovery, const DeviceAttribute** attributes, int* count);
/// Ends the search that is running, and every later one, with what it has found.
void NVDQCancel(Discovery* discovery);
}

}  // namespace kw
