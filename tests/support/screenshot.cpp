#include <zlib.h>

#include "base/handle.h"
#include "support/driver.h"

namespace kw::test {
namespace {

/// The pixels of a part of the screen as 0x00RRGGBB, top row first.
std::vector<uint32_t> GrabScreen(const RECT& area) {
    const LONG width = area.right - area.left;
    const LONG height = area.bottom - area.top;
    const HDC screen = GetDC(nullptr);
    const BITMAPINFO format{{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB}};
    void* bits = nullptr;
    const Owned<HBITMAP, DeleteObject> bitmap(CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    REQUIRE(bits != nullptr);
    const Owned<HDC, DeleteDC> memory(CreateCompatibleDC(screen));
    SelectObject(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    const auto* pixels = static_cast<const uint32_t*>(bits);
    return {pixels, pixels + static_cast<size_t>(width) * height};
}

std::string BigEndian(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const uLong checksum = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return BigEndian(static_cast<uint32_t>(data.size())) + body + BigEndian(checksum);
}

std::string EncodePng(const std::vector<uint32_t>& pixels, uint32_t width) {
    std::string rows;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % width == 0) rows += '\0';  // The row's filter: none.
        rows += BigEndian(pixels[i]).substr(1);
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    packed.resize(size);

    const std::string signature{char(0x89), 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::string eightBitRgb{8, 2, 0, 0, 0};
    const auto height = static_cast<uint32_t>(pixels.size() / width);
    return signature + PngChunk("IHDR", BigEndian(width) + BigEndian(height) + eightBitRgb) + PngChunk("IDAT", packed) +
           PngChunk("IEND", "");
}

}  // namespace

void DialogDriver::Screenshot(const std::string& name) const {
    RECT area{};
    REQUIRE(GetWindowRect(handle_, &area));
    // The window is drawn when two pictures in a row are equal. An animation never gets there, hence no check.
    std::vector<uint32_t> pixels;
    static_cast<void>(WaitUntil(
        [&] {
            Send(WM_NULL);
            Sleep(100);
            const std::vector<uint32_t> previous = std::exchange(pixels, GrabScreen(area));
            return previous == pixels;
        },
        1500));
    PutFile(BuildPath("screenshots\\" + name + ".png"), EncodePng(pixels, area.right - area.left));
}

}  // namespace kw::test
