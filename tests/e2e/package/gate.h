#pragma once

namespace kw::test {

/// The gate library prints this text and then holds its job back until this file exists.
inline constexpr char kGateText[] = "Softwares/at the gate.txt";
inline constexpr char kGateFile[] = "C:\\gate is open";

}  // namespace kw::test
