// A running program cannot delete its own file, but a batch file can delete the program and then itself.
#pragma once

#include <string>

namespace kw {

/// The batch file's bytes.
std::string SelfDeleteScript(const std::string& program, const std::string& batch);

/// Writes the batch file beside the running program and starts it.
void WriteSelfDeleteBatch();

}  // namespace kw
