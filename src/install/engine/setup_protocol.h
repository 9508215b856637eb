// How a setup program talks to the engine. %INSTMSGPARAM% on its command line becomes "+W:<window> +M:<message>",
// both hexadecimal, and it posts the messages below to that window. It may also send a status text with WM_COPYDATA.
#pragma once

#include <windows.h>

#include <string_view>

namespace kw {

inline constexpr std::string_view kWindowSwitch = "+W:";
inline constexpr std::string_view kMessageSwitch = "+M:";

/// The program's end, and the message that "+M:" names. wParam: `ReportFlag` bits; lParam: its own result code.
inline constexpr UINT WM_KW_ITEMDONE = 0x4C8;
/// wParam: percent.
inline constexpr UINT WM_KW_ITEMPROGRESS = 0x4C9;
/// wParam: a window of the program; lParam: the message that, posted there with wParam 1, asks it to stop.
inline constexpr UINT WM_KW_ITEMSTATUS = 0x4CA;
/// The process may end before the report comes.
inline constexpr UINT WM_KW_RELEASEWAIT = 0x4CB;

enum class ReportFlag : DWORD {
    Failed = 1,
    Cancelled = 2,
    Warning = 4,
    RebootNeeded = 0x10000,
    /// The remaining items are to run after a reboot.
    RebootBeforeRest = 0x20000,
    /// The same, and with `ForceReboot` the run ends with a reboot even when no item remains.
    RebootAtEnd = 0x40000,
};

struct ReportFlags {
    DWORD bits = 0;

    bool Has(ReportFlag flag) const { return bits & static_cast<DWORD>(flag); }
};

}  // namespace kw
