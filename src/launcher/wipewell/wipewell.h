// Wipewell removes an install image that was copied to the local disk, and then its own file. It runs from a copy
// outside the image (see common/clean_up.h), shows nothing and goes on after every failure.
#pragma once

#include <string_view>

namespace kw {

/// `commandLine` is without the program's name.
void WipewellMain(std::string_view commandLine);

}  // namespace kw
