#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "base/thread.h"

namespace kw {

/// What a job on a worker thread shares with the dialog that watches it.
class JobState {
public:
    void Cancel() { cancelled_ = true; }
    bool IsCancelled() const { return cancelled_; }

    /// Says what the job is at. It never waits for the dialog, which would slow a job of many small files.
    void SetStatus(std::string text);
    std::string Status();

private:
    std::atomic<bool> cancelled_ = false;
    CriticalSection lock_;
    std::string status_;
};

/// While it lives, `Print` sets the job's status. The archive libraries hand their callbacks no context.
class LibraryOutput {
public:
    explicit LibraryOutput(JobState& job) { job_ = &job; }
    LibraryOutput(const LibraryOutput&) = delete;
    LibraryOutput& operator=(const LibraryOutput&) = delete;
    ~LibraryOutput() { job_ = nullptr; }

    static int WINAPI Print(const char* text, unsigned long length);

private:
    static inline JobState* job_ = nullptr;
};

}  // namespace kw
