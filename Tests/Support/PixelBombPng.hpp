#pragma once

// A PNG of about a megabyte that holds a picture of 30000 x 30000 black
// pixels (grey, 8 bits): gigabytes once decoded. Its compressed data is one
// deflated piece of rows repeated, so it is made in a moment.

#include <gio/gio.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::uint32_t pngCrc(const std::string& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes) c = table[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

inline std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// `count` zeros deflated (raw), ending on a byte and not final: its matches
// reach back only into zeros it made itself, so copies may follow one another.
inline std::string deflatedZeros(std::size_t count) {
    GZlibCompressor* compressor = g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_RAW, 9);
    const std::string zeros(count, '\0');
    std::vector<char> buffer(1 << 16);
    std::string out;
    std::size_t used = 0;
    for (;;) {
        gsize read = 0, written = 0;
        const GConverterResult result = g_converter_convert(G_CONVERTER(compressor), zeros.data() + used,
                                                            zeros.size() - used, buffer.data(), buffer.size(),
                                                            G_CONVERTER_FLUSH, &read, &written, nullptr);
        used += read;
        out.append(buffer.data(), written);
        if (result == G_CONVERTER_FLUSHED || result == G_CONVERTER_ERROR) break;
    }
    g_object_unref(compressor);
    return out;
}

// Writes the picture, `side` pixels square (a multiple of 30), to `file`.
inline void writePixelBombPng(const std::filesystem::path& file, std::uint32_t side = 30000) {
    const auto chunk = [](const std::string& type, const std::string& data) {
        return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(pngCrc(type + data));
    };
    // Each row is its filter byte (none) and its grey bytes: all zeros.
    const std::uint64_t rowBytes = side + 1;
    const std::uint32_t rowsAPiece = 30;
    const std::string piece = deflatedZeros(rowBytes * rowsAPiece);
    std::string data = "\x78\x01";  // zlib, no dictionary
    for (std::uint32_t rows = 0; rows < side; rows += rowsAPiece) data += piece;
    data += std::string("\x03\x00", 2);  // the last block, empty
    // Adler-32 of zeros only: its low sum stays 1, its high one counts them.
    data += bigEndian(static_cast<std::uint32_t>((rowBytes * side) % 65521) << 16 | 1u);
    const std::string header = bigEndian(side) + bigEndian(side) + std::string("\x08\x00\x00\x00\x00", 5);
    std::ofstream(file, std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n", 8) << chunk("IHDR", header) << chunk("IDAT", data) << chunk("IEND", "");
}

}  // namespace testsupport
