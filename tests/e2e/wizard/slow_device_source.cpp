// Makes a discovery library whose search goes on until it is cancelled.
#include <windows.h>

#include "standins/discovery/device_source.h"

namespace kw {

std::optional<std::vector<CsvRow>> ReadDevices(const std::atomic<bool>& cancelled) {
    while (!cancelled) Sleep(10);
    return std::vector<CsvRow>();
}

}  // namespace kw
