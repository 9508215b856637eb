#include "standins/unzip/archive_source.h"

#include "base/file.h"
#include "standins/zip/format.h"

namespace kw::zip {

FileSource::FileSource(const std::string& path) : file_(OpenForReading(path)), buffer_(kLargestRead, '\0') {
    BY_HANDLE_FILE_INFORMATION information{};
    Require(file_ && GetFileInformationByHandle(file_.Get(), &information), UnzipResult::CannotRead);
    Require(information.nFileSizeHigh == 0 && information.nFileSizeLow <= kLargestSize, UnzipResult::Unsupported);
    size_ = information.nFileSizeLow;
}

std::string_view FileSource::Read(uint32_t offset, size_t size) {
    if (offset < bufferStart_ || offset + size > bufferStart_ + bufferLength_) {
        // Without a high half the offset would count as signed.
        LONG high = 0;
        bufferStart_ = offset;
        Require(SetFilePointer(file_.Get(), static_cast<LONG>(offset), &high, FILE_BEGIN) == offset &&
                    ReadFile(file_.Get(), buffer_.data(), kLargestRead, &bufferLength_, nullptr) &&
                    bufferLength_ >= size,
                UnzipResult::CannotRead);
    }
    return std::string_view(buffer_).substr(offset - bufferStart_, size);
}

}  // namespace kw::zip
