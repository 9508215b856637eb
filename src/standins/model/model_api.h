// The exports of KWMODEL.DLL, which translates the model names of the description. Its table is a CSV file with
// "#" comments and one row for each model and install item:
//
//     model name,system model name,item key,driver name
//
// Names match in any letter case. What the table does not have is an empty answer, not an error.
#pragma once

#include <cstddef>

namespace kw {

/// The size of every answer buffer.
inline constexpr size_t kModelTextSize = 256;

extern "C" {
int loadPrinterModelInfo(const char* tablePath);
void clearPrinterModelInfo();
void getSystemModelName(const char* model, char* answer);
void getPrinterDriverName(const char* model, const char* itemKey, char* answer);
/// The first item that has a driver for the model.
void getComponentName(const char* model, char* answer);
/// 0 when the last query succeeded.
int getStatusCode();
/// Lists the table in the debugger's output.
void dispPrinterModelInfo();
}

}  // namespace kw
