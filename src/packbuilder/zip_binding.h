#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "package/job.h"

namespace kw {

/// Packs the folder with ZIP32.DLL, replacing `archive`. The library cannot be interrupted, so this runs to its end
/// even when the job is cancelled. Returns the id of the text that tells of a failure, or nothing.
[[nodiscard]] std::optional<UINT> ZipDllArchive(const std::string& archive, const std::string& folder, JobState& job);

}  // namespace kw
