#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/handle.h"
#include "base/text.h"
#include "support/port_monitor.h"

namespace kw::test {

/// The DLL as it ships, called through its exports. An adding call gives the port's name, or "error N".
class BuiltLibrary {
public:
    BuiltLibrary() {
        REQUIRE(static_cast<bool>(library_));
        RedirectSleep();
    }

    std::string AddPort(const PortRequestBlock& request, PortKind kind = PortKind::Tcp,
                        const PortExtraSettings* extra = nullptr, int doAdd = 1) const {
        return Add<decltype(&KWAddPort)>("KWAddPort", request, 0, kind, extra, doAdd);
    }
    std::string AddTcp(const PortRequestBlock& request) const {
        return Add<decltype(&KWAddStandardTCPPort)>("KWAddStandardTCPPort", request, 0, 0);
    }
    std::string AddLpr(const PortRequestBlock& request) const {
        return Add<decltype(&KWAddLPRPort)>("KWAddLPRPort", request, 0, 0);
    }
    std::string AddUnc(const PortRequestBlock& request) const {
        return Add<decltype(&KWAddUNCPort)>("KWAddUNCPort", request);
    }
    int DeleteRegPort(const char* monitor) const {
        return library_.Find<decltype(&KWDeleteRegPort)>("KWDeleteRegPort")(monitor);
    }
    int GetPortMonitors(char** names, int* count) const {
        return library_.Find<decltype(&KWGetPortMonitors)>("KWGetPortMonitors")(names, count);
    }

    /// How often the last adding call paused after a listing of the ports.
    static inline int pauses = 0;

    /// What an adding call gives that succeeds without writing a name.
    static constexpr char kUntouched[] = "(untouched)";

private:
    template <typename Export, typename... Arguments>
    std::string Add(const char* function, const PortRequestBlock& request, Arguments... arguments) const {
        pauses = 0;
        char name[kPortTextSize];
        std::strcpy(name, kUntouched);
        const int result = library_.Find<Export>(function)(&request, name, arguments...);
        if (result == 0) return name;
        CHECK(FieldText(name) == kUntouched);
        return Format("error %d", result);
    }

    static void WINAPI CountingSleep(DWORD milliseconds) {
        constexpr DWORD kListingPause = 1000;
        if (milliseconds == kListingPause) {
            ++pauses;
        } else {
            Sleep(milliseconds);
        }
    }

    /// Replaces the DLL's import, so that its pauses are counted and not measured on a machine of unknown speed.
    static void RedirectSleep() {
        auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA("KWAddport.dll"));
        const auto* headers =
            reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& table = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
        const auto sleep = Library("kernel32.dll").Find<decltype(&Sleep)>("Sleep");
        auto* imports = reinterpret_cast<decltype(&Sleep)*>(base + table.VirtualAddress);
        DWORD protection = 0;
        REQUIRE(VirtualProtect(imports, table.Size, PAGE_READWRITE, &protection));
        std::replace(imports, imports + table.Size / sizeof *imports, sleep, &CountingSleep);
    }

    Library library_{BuildPath("stage\\image\\KITWRT\\KWAddport.dll")};
};

}  // namespace kw::test
