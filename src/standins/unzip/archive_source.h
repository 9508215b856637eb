#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/handle.h"
#include "standins/unzip/unzip_api.h"

namespace kw::zip {

struct ReadError {
    UnzipResult result;
};

inline void Require(bool condition, UnzipResult otherwise) {
    if (!condition) throw ReadError{otherwise};
}

/// The bytes of an archive.
class ArchiveSource {
public:
    static constexpr size_t kLargestRead = 256 * 1024;

    virtual ~ArchiveSource() = default;
    virtual uint32_t Size() const = 0;
    /// Exactly these bytes, which lie within the archive. They stay valid until the next call.
    virtual std::string_view Read(uint32_t offset, size_t size) = 0;
};

/// Reads ahead, so that a small entry costs no call to the system. Throws `ReadError`.
class FileSource : public ArchiveSource {
public:
    explicit FileSource(const std::string& path);

    uint32_t Size() const override { return size_; }
    std::string_view Read(uint32_t offset, size_t size) override;

private:
    KernelHandle file_;
    uint32_t size_ = 0;
    std::string buffer_;
    uint32_t bufferStart_ = 0;
    DWORD bufferLength_ = 0;
};

}  // namespace kw::zip
