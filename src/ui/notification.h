// The records of WM_NOTIFY.
#pragma once

#include <windows.h>

#include <cstring>
#include <type_traits>

namespace kw {

// A notification's record may lie at any address: NMLVKEYDOWN is a packed record, and the list view keeps it on
// its stack, where a 32-bit process finds it off the alignment of its NMHDR. So records are copied, never
// dereferenced in place.

/// A copy of the record that a WM_NOTIFY's lParam points to; `Record` begins with an NMHDR.
template <typename Record>
Record ReadNotification(LPARAM lParam) {
    static_assert(std::is_trivially_copyable_v<Record>);
    Record record;
    std::memcpy(&record, reinterpret_cast<const void*>(lParam), sizeof record);
    return record;
}

/// Gives the sender the record back, for a notification that asks for an answer in it.
template <typename Record>
void WriteNotification(LPARAM lParam, const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memcpy(reinterpret_cast<void*>(lParam), &record, sizeof record);
}

}  // namespace kw
