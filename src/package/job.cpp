#include "package/job.h"

#include <utility>

namespace kw {

void JobState::SetStatus(std::string text) {
    const CriticalSection::Lock lock(lock_);
    status_ = std::move(text);
}

std::string JobState::Status() {
    const CriticalSection::Lock lock(lock_);
    return status_;
}

int WINAPI LibraryOutput::Print(const char* text, unsigned long length) {
    if (job_) job_->SetStatus(std::string(text, length));
    return static_cast<int>(length);
}

}  // namespace kw
