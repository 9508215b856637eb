// A machine that will not give a program one of its windows, as one short of desktop memory or with a guard program
// may do. The hook lies in a DLL of its own, which the system loads into every process that creates a window.
#pragma once

namespace kw::test {

/// The class or title of the windows to refuse, in the environment of the process that creates them.
inline constexpr char kRefusedWindowVariable[] = "KW_TEST_REFUSED_WINDOW";
/// The CBT hook procedure that the DLL exports.
inline constexpr char kRefusingHook[] = "RefuseWindow";

}  // namespace kw::test
