#pragma once

#include <string>

namespace kw {

/// Shows a scenario's start or end message over the main window. An empty text shows nothing.
void ShowInfoMessage(const std::string& text);

}  // namespace kw
