#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace kw {

/// The text that a member of a system record points to; empty for a null pointer.
inline std::string TextOrEmpty(const char* text) {
    return text ? text : "";
}

/// For the system functions that fill a buffer with records, followed by the texts that these point to. Calls
/// `query(buffer, size, &needed, &count)` for the size and then for the records, and returns what `convert` makes of
/// each. When that is nothing, the last error says why.
template <typename Record, typename Query, typename Convert>
auto QueryRecords(Query query, Convert convert)
    -> std::optional<std::vector<std::invoke_result_t<Convert, const Record&>>> {
    // The list can grow between two calls.
    constexpr int kMostCalls = 4;
    std::vector<BYTE> buffer;
    DWORD needed = 0;
    DWORD count = 0;
    for (int calls = 1; !query(buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &count); ++calls) {
        const DWORD error = GetLastError();
        if (calls == kMostCalls || (error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_MORE_DATA)) return {};
        buffer.resize(needed);
    }

    std::vector<std::invoke_result_t<Convert, const Record&>> values;
    for (const Record& record : std::span(reinterpret_cast<const Record*>(buffer.data()), buffer.empty() ? 0 : count)) {
        values.push_back(convert(record));
    }
    return values;
}

}  // namespace kw
