#pragma once

#include <windows.h>

#include <functional>

#include "base/handle.h"

namespace kw {

/// A worker thread. Destroying the object neither waits for the thread nor ends it, so the work must own what it
/// uses unless the caller waits.
class Thread {
public:
    Thread() = default;
    /// Starts `work`. When no thread can be had, the object is empty and the last error says why.
    explicit Thread(std::function<void()> work);

    explicit operator bool() const { return static_cast<bool>(handle_); }
    /// Signalled when the work has ended.
    HANDLE Handle() const { return handle_.Get(); }
    DWORD Id() const { return id_; }

    /// True when the work has ended within the time, or there is none.
    bool Wait(DWORD milliseconds = INFINITE) const;

private:
    KernelHandle handle_;
    unsigned id_ = 0;
};

/// Stands in for std::mutex, which the win32 thread model lacks.
class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&section_); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    ~CriticalSection() { DeleteCriticalSection(&section_); }

    /// Holds the lock for its lifetime.
    class Lock {
    public:
        explicit Lock(CriticalSection& owner) : section_(owner.section_) { EnterCriticalSection(&section_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock() { LeaveCriticalSection(&section_); }

    private:
        CRITICAL_SECTION& section_;
    };

private:
    CRITICAL_SECTION section_;
};

}  // namespace kw
