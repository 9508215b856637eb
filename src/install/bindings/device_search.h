#pragma once

#include <optional>
#include <string>

#include "base/thread.h"
#include "install/description/registries.h"

namespace kw {

class CDeviceDiscoveryLib;

/// One search, through NVDQ.DLL of the program folder, for devices of the printer registry's models.
class CDeviceSearch {
public:
    /// Takes what it needs from the run, so that the search itself can run on another thread.
    CDeviceSearch();

    /// First a row for each model that can be on a local port, then the devices that were found before the search
    /// ended, failed or was cancelled. Nothing when the library cannot be used or there are no models.
    std::optional<CFoundDeviceRegistry> RunDeviceSearch();

    /// From any thread, at any time.
    void CancelDeviceDiscovery();

private:
    /// False when the search has been cancelled already.
    bool SetActiveLibrary(CDeviceDiscoveryLib* library);

    const std::string libraryPath_;
    const std::string localPortText_;
    const CPrinterRegistry models_;

    CriticalSection lock_;
    CDeviceDiscoveryLib* active_ = nullptr;
    bool cancelled_ = false;
};

}  // namespace kw
