#include <windows.h>

#include "base/csv.h"
#include "base/file.h"
#include "base/text.h"
#include "standins/model/model_api.h"

namespace kw {
namespace {

enum Column { kModel, kSystemModel, kItemKey, kDriver, kColumnCount };
enum Status { kDone, kNoTable, kAnswerTooLong };

std::optional<std::vector<CsvRow>> table;
Status status = kNoTable;

/// Answers with a column of the first row for the model, and for the item unless that is null.
void Answer(const char* model, const char* itemKey, Column column, char* answer) {
    answer[0] = '\0';
    status = table ? kDone : kNoTable;
    if (!table) return;
    for (const CsvRow& row : *table) {
        if (!EqualsNoCase(row[kModel], model) || (itemKey && !EqualsNoCase(row[kItemKey], itemKey))) continue;
        if (!SetFieldText({answer, kModelTextSize}, row[column])) status = kAnswerTooLong;
        return;
    }
}

}  // namespace

__declspec(dllexport) int loadPrinterModelInfo(const char* tablePath) {
    const auto text = ReadFileBytes(tablePath);
    table = text ? ParseCsvTable(*text, kColumnCount) : std::nullopt;
    return status = table ? kDone : kNoTable;
}

__declspec(dllexport) void clearPrinterModelInfo() {
    table.reset();
}

__declspec(dllexport) void getSystemModelName(const char* model, char* answer) {
    Answer(model, nullptr, kSystemModel, answer);
}

__declspec(dllexport) void getPrinterDriverName(const char* model, const char* itemKey, char* answer) {
    Answer(model, itemKey, kDriver, answer);
}

__declspec(dllexport) void getComponentName(const char* model, char* answer) {
    Answer(model, nullptr, kItemKey, answer);
}

__declspec(dllexport) int getStatusCode() {
    return status;
}

__declspec(dllexport) void dispPrinterModelInfo() {
    if (!table) return;
    for (const CsvRow& row : *table) OutputDebugStringA((Join(row, ",") + "\n").c_str());
}

}  // namespace kw
