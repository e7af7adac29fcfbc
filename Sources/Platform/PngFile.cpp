#include "Platform/PngFile.hpp"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace plumi::platform {
namespace {

// Where libpng writes and what went wrong there. Plain data only: libpng's
// error handler jumps back over the frames that use it.
struct PngSink {
    std::FILE* file = nullptr;
    int errorNumber = 0;
    char message[160] = {};
};

[[noreturn]] void pngSinkError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message != nullptr ? message : "libpng failed");
    png_longjmp(png, 1);
}

// libpng's warnings (none expected for what is written here) would go to
// standard error by default.
void pngSinkWarning(png_structp, png_const_charp) {}

void pngSinkWrite(png_structp png, png_bytep data, std::size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, sink->file) != length) {
        sink->errorNumber = errno;
        png_error(png, "the file could not be written");
    }
}

void pngSinkFlush(png_structp png) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (std::fflush(sink->file) != 0) {
        sink->errorNumber = errno;
        png_error(png, "the file could not be written");
    }
}

struct PngWriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    explicit PngWriteStructs(PngSink& sink)
        : png(png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, pngSinkError, pngSinkWarning)),
          info(png != nullptr ? png_create_info_struct(png) : nullptr) {}
    ~PngWriteStructs() { png_destroy_write_struct(&png, &info); }
    PngWriteStructs(const PngWriteStructs&) = delete;
    PngWriteStructs& operator=(const PngWriteStructs&) = delete;
};

struct FileClose {
    void operator()(std::FILE* f) const noexcept {
        if (f != nullptr) std::fclose(f);
    }
};

// The surface's pixels and how to store them; `row` has room for one
// converted row.
struct PngPicture {
    const unsigned char* data = nullptr;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
    bool alpha = true;
    PngCompression compression = PngCompression::small;
    png_bytep row = nullptr;
};

// Cairo keeps a pixel as a native-endian 32-bit word, alpha in the top byte
// and colour premultiplied by it; PNG wants straight R, G, B(, A) bytes.
// Unpremultiplied with rounding exactly as cairo's writer does, so reading
// the file back premultiplies to the same pixels.
void straightRGBA(const unsigned char* from, int width, png_bytep to) {
    for (int x = 0; x < width; ++x, from += 4, to += 4) {
        std::uint32_t v;
        std::memcpy(&v, from, 4);
        const std::uint32_t a = v >> 24;
        const std::uint32_t r = (v >> 16) & 0xFFu;
        const std::uint32_t g = (v >> 8) & 0xFFu;
        const std::uint32_t b = v & 0xFFu;
        if (a == 255) {
            to[0] = static_cast<png_byte>(r);
            to[1] = static_cast<png_byte>(g);
            to[2] = static_cast<png_byte>(b);
            to[3] = 255;
        } else if (a == 0) {
            to[0] = to[1] = to[2] = to[3] = 0;
        } else {
            const auto straight = [a](std::uint32_t c) {
                return static_cast<png_byte>(std::min<std::uint32_t>((c * 255 + a / 2) / a, 255));
            };
            to[0] = straight(r);
            to[1] = straight(g);
            to[2] = straight(b);
            to[3] = static_cast<png_byte>(a);
        }
    }
}

void opaqueRGB(const unsigned char* from, int width, png_bytep to) {
    for (int x = 0; x < width; ++x, from += 4, to += 3) {
        std::uint32_t v;
        std::memcpy(&v, from, 4);
        to[0] = static_cast<png_byte>(v >> 16);
        to[1] = static_cast<png_byte>(v >> 8);
        to[2] = static_cast<png_byte>(v);
    }
}

bool everyPixelOpaque(const unsigned char* data, std::size_t stride, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            std::uint32_t v;
            std::memcpy(&v, row + static_cast<std::size_t>(x) * 4, 4);
            if ((v >> 24) != 255) return false;
        }
    }
    return true;
}

// May leave by libpng's error jump: nothing here has a destructor.
void pngWriteRows(png_structp png, png_infop info, const PngPicture& picture) {
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 picture.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A white background, as the drawing library's writer has always stored.
    png_color_16 white{};
    white.red = white.green = white.blue = white.gray = 255;
    png_set_bKGD(png, info, &white);
    if (picture.compression == PngCompression::quick) {
        // The fastest zlib level, rows unfiltered: on the app's stills this
        // beat every single filter (SUB, UP, AVG, PAETH) in time and
        // mostly in size too, since flat runs of one colour repeat as they
        // are.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* from = picture.data + static_cast<std::size_t>(y) * picture.stride;
        if (picture.alpha) straightRGBA(from, picture.width, picture.row);
        else opaqueRGB(from, picture.width, picture.row);
        png_write_row(png, picture.row);
    }
    png_write_end(png, info);
}

// libpng reports errors by jumping back to a setjmp. This frame holds only
// plain values and is not changed after the setjmp, so the jump skips no
// destructor and clobbers nothing.
bool pngEncode(png_structp png, png_infop info, const PngPicture& picture) {
    if (setjmp(png_jmpbuf(png))) return false;
    pngWriteRows(png, info, picture);
    return true;
}

std::string errnoText(int number) { return std::generic_category().message(number); }

// Nothing on success, else why not.
std::optional<std::string> writePngTo(const std::filesystem::path& path, PngPicture picture) {
    errno = 0;
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
    if (!file) return errnoText(errno != 0 ? errno : EIO);
    PngSink sink{.file = file.get()};
    PngWriteStructs structs(sink);
    if (structs.png == nullptr || structs.info == nullptr) return std::string("out of memory");
    png_set_write_fn(structs.png, &sink, pngSinkWrite, pngSinkFlush);
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * (picture.alpha ? 4 : 3));
    picture.row = row.data();
    if (!pngEncode(structs.png, structs.info, picture))
        return sink.errorNumber != 0 ? errnoText(sink.errorNumber) : std::string(sink.message);
    // A full disk may show only when the last buffer goes out.
    errno = 0;
    if (std::fclose(file.release()) != 0) return errnoText(errno != 0 ? errno : EIO);
    return std::nullopt;
}

}  // namespace

bool writePngFile(cairo_surface_t* surface, const std::filesystem::path& file, std::string* error,
                  PngCompression compression) {
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = "cannot write " + file.string() + ": " + why;
        return false;
    };
    if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return fail("not an image in memory");
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return fail("an unsupported pixel format");
    PngPicture picture{.width = cairo_image_surface_get_width(surface),
                       .height = cairo_image_surface_get_height(surface),
                       .compression = compression};
    if (picture.width <= 0 || picture.height <= 0) return fail("a PNG cannot be empty");
    cairo_surface_flush(surface);
    picture.data = cairo_image_surface_get_data(surface);
    picture.stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
    picture.alpha = format == CAIRO_FORMAT_ARGB32 &&
                    !everyPixelOpaque(picture.data, picture.stride, picture.width, picture.height);

    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code ignored;
    if (const auto why = writePngTo(temporary, picture)) {
        std::filesystem::remove(temporary, ignored);
        return fail(*why);
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ignored);
        return fail(ec.message());
    }
    return true;
}

}  // namespace plumi::platform
