// Child processes and command lines.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/handle.h"

namespace kw {

/// Starts exactly the file `program` (a program or a batch file, quoted or not), never one found by a search, and
/// hands it the arguments as they stand. An empty `folder` means the current one. Returns the process; when that is
/// empty, the last error says why.
KernelHandle StartProcess(std::string_view program, std::string_view arguments, const std::string& folder = "");

/// A command line without its first word, the program, and without the blanks after it.
std::string ArgumentText(std::string_view commandLine);

/// Splits an argument text into words by the rules of the C library.
std::vector<std::string> SplitArguments(std::string_view arguments);

/// The word in quotes, such that `SplitArguments` gives it back.
std::string QuoteArgument(std::string_view word);

/// The words after the program's name on this process's command line.
std::vector<std::string> ProgramArguments();

}  // namespace kw
