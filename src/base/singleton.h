#pragma once

#include <memory>

namespace kw {

/// The one run-wide object of a type: made on first use, and destroyed by `Release` or when the program ends.
/// For the main thread only.
template <typename T>
class Singleton {
public:
    static T& Get() {
        if (!instance_) instance_ = std::make_unique<T>();
        return *instance_;
    }

    static void Release() { instance_.reset(); }

private:
    static inline std::unique_ptr<T> instance_;
};

}  // namespace kw
