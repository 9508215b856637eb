#include "standins/zip/archive_writer.h"

namespace kw::zip {
namespace {

constexpr size_t kChunkSize = 256 * 1024;
constexpr int kCompressionLevel = 6;
constexpr int kMemoryLevel = 8;

void Require(bool condition, ZipResult otherwise) {
    if (!condition) throw WriteError{otherwise};
}

void SetTime(EntryFields& fields, const FILETIME& lastWrite) {
    constexpr WORD kFirstOfJanuary1980 = 0x21;
    FILETIME local;
    WORD date = 0;
    WORD time = 0;
    const bool fits = FileTimeToLocalFileTime(&lastWrite, &local) && FileTimeToDosDateTime(&local, &date, &time);
    fields.date = fits ? date : kFirstOfJanuary1980;
    fields.time = fits ? time : 0;
}

void Count(std::string_view bytes, EntryFields& fields) {
    Require(bytes.size() <= kLargestSize - fields.size, ZipResult::TooLarge);
    const auto size = static_cast<uInt>(bytes.size());
    fields.size += size;
    fields.crc = crc32(fields.crc, reinterpret_cast<const Bytef*>(bytes.data()), size);
}

void Seek(HANDLE file, uint32_t position) {
    // Without a high half the position would count as signed.
    LONG high = 0;
    Require(SetFilePointer(file, static_cast<LONG>(position), &high, FILE_BEGIN) == position, ZipResult::CannotWrite);
}

}  // namespace

ArchiveWriter::ArchiveWriter(HANDLE file, uint32_t largestArchive)
    : file_(file), largestArchive_(largestArchive), input_(kChunkSize, '\0'), output_(kChunkSize, '\0') {
    // A negative window size asks for deflate data without zlib's own frame.
    Require(
        deflateInit2(&deflater_, kCompressionLevel, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK,
        ZipResult::OutOfMemory);
}

ArchiveWriter::~ArchiveWriter() {
    deflateEnd(&deflater_);
}

void ArchiveWriter::AddFolder(const std::string& name, const FolderEntry& entry) {
    EndEntry(name, BeginEntry(name, entry));
}

void ArchiveWriter::AddFile(const std::string& name, const FolderEntry& entry, const std::string& path) {
    const KernelHandle source = OpenForReading(path);
    Require(static_cast<bool>(source), ZipResult::CannotRead);
    DirectoryHeader header = BeginEntry(name, entry);
    const uint32_t dataStart = Position();

    deflateReset(&deflater_);
    const std::string_view chunk = ReadChunk(source.Get());
    if (chunk.size() < kChunkSize) {
        PackSmallFile(chunk, header.fields);
    } else {
        PackLargeFile(source.Get(), chunk, header.fields);
    }

    header.fields.packedSize = Position() - dataStart;
    Overwrite(header.localOffset, BytesOf(LocalHeader{.fields = header.fields}));
    EndEntry(name, header);
}

void ArchiveWriter::Finish() {
    const EndRecord end{.entriesOnDisk = entries_,
                        .entries = entries_,
                        .directorySize = static_cast<uint32_t>(directory_.size()),
                        .directoryOffset = Position()};
    Write(directory_);
    Write(BytesOf(end));
    Flush();
}

DirectoryHeader ArchiveWriter::BeginEntry(const std::string& name, const FolderEntry& entry) {
    Require(entries_ < kMostEntries && name.size() <= UINT16_MAX && entry.size <= kLargestSize, ZipResult::TooLarge);
    DirectoryHeader header;
    header.attributes = entry.attributes & (kKeptAttributes | FILE_ATTRIBUTE_DIRECTORY);
    header.localOffset = Position();
    header.fields.nameLength = static_cast<uint16_t>(name.size());
    SetTime(header.fields, entry.lastWrite);
    Write(BytesOf(LocalHeader{.fields = header.fields}));
    Write(name);
    return header;
}

void ArchiveWriter::EndEntry(const std::string& name, const DirectoryHeader& header) {
    directory_.append(BytesOf(header)).append(name);
    ++entries_;
}

void ArchiveWriter::PackSmallFile(std::string_view bytes, EntryFields& fields) {
    Count(bytes, fields);
    std::string packed;
    Deflate(bytes, true, [&](std::string_view piece) { packed += piece; });
    const bool shrinks = packed.size() < bytes.size();
    fields.method = shrinks ? kMethodDeflated : kMethodStored;
    Write(shrinks ? packed : bytes);
}

// Always deflated: data that does not shrink grows by 0.03%, which is not worth reading the file twice.
void ArchiveWriter::PackLargeFile(HANDLE source, std::string_view firstChunk, EntryFields& fields) {
    fields.method = kMethodDeflated;
    const auto write = [&](std::string_view piece) { Write(piece); };
    for (std::string_view chunk = firstChunk; !chunk.empty(); chunk = ReadChunk(source)) {
        Count(chunk, fields);
        Deflate(chunk, false, write);
    }
    Deflate({}, true, write);
}

// A read from a file falls short only at its end.
std::string_view ArchiveWriter::ReadChunk(HANDLE source) {
    DWORD read = 0;
    Require(ReadFile(source, input_.data(), kChunkSize, &read, nullptr), ZipResult::CannotRead);
    return {input_.data(), read};
}

void ArchiveWriter::Deflate(std::string_view bytes, bool last, const std::function<void(std::string_view)>& sink) {
    deflater_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    deflater_.avail_in = static_cast<uInt>(bytes.size());
    do {
        deflater_.next_out = reinterpret_cast<Bytef*>(output_.data());
        deflater_.avail_out = kChunkSize;
        deflate(&deflater_, last ? Z_FINISH : Z_NO_FLUSH);
        sink({output_.data(), kChunkSize - deflater_.avail_out});
    } while (deflater_.avail_out == 0);
}

void ArchiveWriter::Write(std::string_view bytes) {
    Require(bytes.size() <= largestArchive_ - Position(), ZipResult::TooLarge);
    pending_ += bytes;
    if (pending_.size() >= kChunkSize) Flush();
}

// What one `Write` was given is either all pending or all in the file.
void ArchiveWriter::Overwrite(uint32_t position, std::string_view bytes) {
    if (position >= flushed_) {
        pending_.replace(position - flushed_, bytes.size(), bytes);
        return;
    }
    Seek(file_, position);
    Require(WriteBytes(file_, bytes), ZipResult::CannotWrite);
    Seek(file_, flushed_);
}

void ArchiveWriter::Flush() {
    Require(WriteBytes(file_, pending_), ZipResult::CannotWrite);
    flushed_ = Position();
    pending_.clear();
}

}  // namespace kw::zip
