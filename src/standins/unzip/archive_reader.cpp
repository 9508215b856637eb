#include "standins/unzip/archive_reader.h"

#include <algorithm>
#include <cstring>
#include <ranges>

#include "base/text.h"
#include "standins/unzip/entry_name.h"

namespace kw::zip {
namespace {

using enum UnzipResult;

constexpr size_t kOutputSize = 256 * 1024;

/// A stretch of the archive that is read from front to back, and never beyond its end.
class Cursor {
public:
    Cursor(ArchiveSource& source, uint32_t start, uint32_t end) : source_(source), position_(start), end_(end) {
        Require(start <= end && end <= source.Size(), Damaged);
    }

    bool AtEnd() const { return position_ == end_; }

    void Skip(size_t size) {
        Require(size <= end_ - position_, Damaged);
        position_ += static_cast<uint32_t>(size);
    }

    std::string_view Take(size_t size) {
        const uint32_t start = position_;
        Skip(size);
        return source_.Read(start, size);
    }

    template <typename Record>
    Record TakeRecord() {
        Record record;
        std::memcpy(&record, Take(sizeof record).data(), sizeof record);
        Require(record.signature == Record().signature, Damaged);
        return record;
    }

private:
    ArchiveSource& source_;
    uint32_t position_;
    uint32_t end_;
};

/// The record lies at the end, but for a comment that may itself look like one.
EndRecord FindEndRecord(ArchiveSource& source) {
    const uint32_t tailSize = std::min<uint32_t>(source.Size(), sizeof(EndRecord) + UINT16_MAX);
    const std::string_view tail = source.Read(source.Size() - tailSize, tailSize);
    for (uint32_t fromEnd = sizeof(EndRecord); fromEnd <= tailSize; ++fromEnd) {
        EndRecord end;
        std::memcpy(&end, tail.data() + tailSize - fromEnd, sizeof end);
        if (end.signature == kEndSignature && sizeof end + end.commentLength <= fromEnd &&
            uint64_t{end.directoryOffset} + end.directorySize == source.Size() - fromEnd) {
            return end;
        }
    }
    throw ReadError{Damaged};
}

ArchiveEntry TakeEntry(Cursor& directory) {
    const auto header = directory.TakeRecord<DirectoryHeader>();
    const EntryFields& fields = header.fields;
    Require(fields.method == kMethodStored || fields.method == kMethodDeflated, Unsupported);
    Require(!(fields.flags & kFlagEncrypted) && fields.size <= kLargestSize, Unsupported);

    const std::string_view name = directory.Take(fields.nameLength);
    const auto path = SafeRelativePath((fields.flags & kFlagUtf8Name) ? AnsiNameOf(name).value_or("") : name);
    Require(path.has_value(), UnsafeName);
    directory.Skip(fields.extraLength + header.commentLength);
    return {*path, header};
}

}  // namespace

bool ArchiveEntry::IsFolder() const {
    return EndsWith(path, "\\");
}

ArchiveReader::ArchiveReader(ArchiveSource& source) : source_(source), output_(kOutputSize, '\0') {
    // A negative window size stands for deflate data without zlib's own frame.
    Require(inflateInit2(&inflater_, -MAX_WBITS) == Z_OK, OutOfMemory);
}

ArchiveReader::~ArchiveReader() {
    inflateEnd(&inflater_);
}

std::vector<ArchiveEntry> ArchiveReader::ReadDirectory() {
    const EndRecord end = FindEndRecord(source_);
    Require(end.disk == 0 && end.directoryDisk == 0, Unsupported);

    Cursor directory(source_, end.directoryOffset, end.directoryOffset + end.directorySize);
    std::vector<ArchiveEntry> entries;
    while (entries.size() < end.entries) entries.push_back(TakeEntry(directory));
    Require(directory.AtEnd(), Damaged);

    // Entries that shared their data could make a tiny archive fill the disk.
    std::ranges::sort(entries, {}, [](const ArchiveEntry& entry) { return entry.header.localOffset; });
    uint32_t limit = end.directoryOffset;
    for (ArchiveEntry& entry : entries | std::views::reverse) {
        Require(entry.header.localOffset < limit, Damaged);
        entry.limit = limit;
        limit = entry.header.localOffset;
    }
    return entries;
}

void ArchiveReader::ReadContents(const ArchiveEntry& entry, const Sink& sink) {
    // Only the directory has the sizes and the CRC for certain: a writer that cannot seek leaves them out here.
    const EntryFields& fields = entry.header.fields;
    Cursor data(source_, entry.header.localOffset, entry.limit);
    const auto local = data.TakeRecord<LocalHeader>();
    data.Skip(local.fields.nameLength + local.fields.extraLength);

    uint32_t size = 0;
    uLong crc = 0;
    const Sink checkedSink = [&](std::string_view bytes) {
        Require(bytes.size() <= fields.size - size, Damaged);
        size += static_cast<uint32_t>(bytes.size());
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        sink(bytes);
    };

    bool ended = fields.method == kMethodStored;
    inflateReset(&inflater_);
    for (size_t left = fields.packedSize; left > 0;) {
        const std::string_view packed = data.Take(std::min(left, ArchiveSource::kLargestRead));
        left -= packed.size();
        if (fields.method == kMethodStored) {
            checkedSink(packed);
        } else {
            ended = Inflate(packed, checkedSink);
        }
    }
    Require(ended && size == fields.size && crc == fields.crc, Damaged);
}

bool ArchiveReader::Inflate(std::string_view packed, const Sink& sink) {
    inflater_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    inflater_.avail_in = static_cast<uInt>(packed.size());
    int status;
    do {
        inflater_.next_out = reinterpret_cast<Bytef*>(output_.data());
        inflater_.avail_out = kOutputSize;
        status = inflate(&inflater_, Z_NO_FLUSH);
        Require(status != Z_MEM_ERROR, OutOfMemory);
        // Z_BUF_ERROR only asks for more input.
        Require(status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR, Damaged);
        sink({output_.data(), kOutputSize - inflater_.avail_out});
    } while (status == Z_OK && inflater_.avail_out == 0);
    Require(inflater_.avail_in == 0, Damaged);
    return status == Z_STREAM_END;
}

}  // namespace kw::zip
