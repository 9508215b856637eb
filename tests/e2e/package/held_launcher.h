#pragma once

namespace kw::test {

/// The held launcher makes this file when it starts, and starts the wizard once this other file exists.
inline constexpr char kLauncherHeld[] = "C:\\launcher is held";
inline constexpr char kLauncherGate[] = "C:\\launcher may go on";

}  // namespace kw::test
