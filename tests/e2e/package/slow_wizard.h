#pragma once

namespace kw::test {

/// The slow wizard tells its runner that it was turned away only once this file exists.
inline constexpr char kWizardGate[] = "C:\\wizard may go on";

}  // namespace kw::test
