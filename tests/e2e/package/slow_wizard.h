#pragma once

namespace kw::test {

/// The slow wizard tells its runner that it was turned away only once this file exists.
inline constexpr char kWizardGate[] = "C:\\wizard may go on";
/// Where this file is, the stand-in ends without a word, as a wizard that crashed would.
inline constexpr char kWizardCrashes[] = "C:\\wizard crashes";

}  // namespace kw::test
