#include "base/thread.h"

#include <process.h>

#include <memory>

namespace kw {
namespace {

unsigned __stdcall RunWork(void* parameter) {
    const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
    (*work)();
    return 0;
}

}  // namespace

Thread::Thread(std::function<void()> work) {
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    handle_ = KernelHandle(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RunWork, owned.get(), 0, &id_)));
    if (handle_) static_cast<void>(owned.release());
}

bool Thread::Wait(DWORD milliseconds) const {
    return !handle_ || WaitForSingleObject(handle_.Get(), milliseconds) == WAIT_OBJECT_0;
}

}  // namespace kw
