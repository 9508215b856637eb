#pragma once

#include <atomic>
#include <optional>
#include <vector>

#include "base/csv.h"

namespace kw {

enum DeviceColumn { kSystemModelColumn, kAddressColumn, kCommentColumn, kKindColumn, kDeviceColumns };

/// All devices there are; nothing when their table is broken or not in the ANSI code page.
std::optional<std::vector<CsvRow>> ReadDevices(const std::atomic<bool>& cancelled);

}  // namespace kw
