// Owners of system handles: move-only, one type for each way of closing.
#pragma once

#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace kw {

/// Keeps the thread's last error across a clean-up, so that the caller still sees why the real work failed.
class LastErrorGuard {
public:
    LastErrorGuard() = default;
    LastErrorGuard(const LastErrorGuard&) = delete;
    LastErrorGuard& operator=(const LastErrorGuard&) = delete;
    ~LastErrorGuard() { SetLastError(error_); }

private:
    DWORD error_ = GetLastError();
};

/// Owns a handle that `Close` releases. INVALID_HANDLE_VALUE counts as no handle.
template <typename Handle, auto Close>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle handle) : handle_(static_cast<void*>(handle) == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Owned(Owned&& other) noexcept : handle_(other.Release()) {}
    Owned& operator=(Owned&& other) noexcept {
        const Handle taken = other.Release();
        Reset();
        handle_ = taken;
        return *this;
    }
    ~Owned() { Reset(); }

    explicit operator bool() const { return handle_ != nullptr; }
    Handle Get() const { return handle_; }
    [[nodiscard]] Handle Release() { return std::exchange(handle_, nullptr); }

    /// For a function that returns its handle through a pointer.
    Handle* Receive() {
        Reset();
        return &handle_;
    }

    void Reset() {
        if (!handle_) return;
        const LastErrorGuard lastError;
        Close(Release());
    }

private:
    Handle handle_ = nullptr;
};

using KernelHandle = Owned<HANDLE, CloseHandle>;
using FindHandle = Owned<HANDLE, FindClose>;
using LocalMemory = Owned<HLOCAL, LocalFree>;

/// A DLL loaded at run time.
class Library {
public:
    Library() = default;
    /// A DLL that is missing or broken gives an empty object and the last error, never a system message box.
    explicit Library(const std::string& path) {
        const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        module_ = Owned<HMODULE, FreeLibrary>(LoadLibraryA(path.c_str()));
        const LastErrorGuard lastError;
        SetErrorMode(errorMode);
    }

    explicit operator bool() const { return static_cast<bool>(module_); }

    /// The export as a pointer of type `Function`; null when it or the DLL is missing.
    template <typename Function>
    Function Find(const char* name) const {
        if (!module_) return nullptr;
        return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module_.Get(), name)));
    }

    bool HasExports(std::initializer_list<const char*> names) const {
        return std::ranges::all_of(names, [&](const char* name) { return Find<FARPROC>(name) != nullptr; });
    }

private:
    Owned<HMODULE, FreeLibrary> module_;
};

}  // namespace kw
