#pragma once

namespace kw::test {

/// Appears complete, with two lines: the arguments and the current folder.
inline constexpr char kWizardRecord[] = "C:\\wizard.txt";

}  // namespace kw::test
