// PNG files written by the platform layer: what readPNG gives back, how an
// opaque picture is stored, how large the shipped setting's files are next
// to the drawing library's own writer, and how failures are reported.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Platform/PngFile.hpp"
#include "PlatformTesting.hpp"

namespace {

using namespace plumi::platform;
namespace fs = std::filesystem;

// The round trip and failure tests run every case through both, since neither the pixels nor the
// error reporting may depend on the compression chosen.
constexpr PngCompression pngBothSettings[] = {PngCompression::small, PngCompression::quick};

// Used in traces only. Anything but small is called quick, so a further setting needs a name here
// too.
const char* pngSettingName(PngCompression c) { return c == PngCompression::small ? "small" : "quick"; }

Image pngDrawn(int w, int h, const std::function<void(Canvas&)>& draw) {
    Image image(w, h);
    {
        // The inner scope destroys the canvas before the image is returned, so nothing is still
        // drawing on it when a test writes it out.
        Canvas canvas(image);
        draw(canvas);
    }
    return image;
}

// Sets raw premultiplied pixels, x and y to (red, green, blue, alpha).
Image pngFromWords(int w, int h, const std::function<std::uint32_t(int x, int y)>& word) {
    Image image(w, h);
    cairo_surface_t* s = image.surface();
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards,
    // or it may go on using what it held before.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = word(x, y);
            // Rows are stride bytes apart, which may be more than w * 4, so the offset can't be
            // worked out from the width alone. With a side of 0 the loops never run and data is
            // not touched.
            std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4, &v, 4);
        }
    cairo_surface_mark_dirty(s);
    return image;
}

// Cairo's 32-bit pixel as a native word, alpha in the top byte: (12, 200, 99, 255) gives
// 0xFF0CC863. Nothing is masked, so a channel above 255 would spill into its neighbour.
std::uint32_t pngWord(unsigned r, unsigned g, unsigned b, unsigned a) { return a << 24 | r << 16 | g << 8 | b; }

// The colour type in the file's header: 2 for RGB, 6 for RGB with alpha.
int pngColorType(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A PNG starts with 8 signature bytes, 8 of chunk length and type, 4 each of width and height
    // and one of bit depth, which puts the colour type at index 25. A shorter file fails the read
    // and gives -1, which no case expects.
    std::vector<char> bytes(26);
    in.read(bytes.data(), 26);
    return in ? static_cast<unsigned char>(bytes[25]) : -1;
}

// Lists bare names, one level deep. Directory order is unspecified, so a comparison with a fixed
// list is dependable only for folders of at most one entry, as in these tests.
std::vector<fs::path> pngFolderEntries(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
    return out;
}

// Where two images of one size first differ, or nothing.
std::string pngFirstDifference(const Image& a, const Image& b) {
    // Scans row by row and stops at the first mismatch. The first image is the one reported as
    // found, the second as wanted, so the picture read back goes first.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Pixel p = a.pixel(x, y);
            const Pixel q = b.pixel(x, y);
            if (p != q)
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(p.red) + " " +
                       std::to_string(p.green) + " " + std::to_string(p.blue) + " " + std::to_string(p.alpha) +
                       " instead of " + std::to_string(q.red) + " " + std::to_string(q.green) + " " +
                       std::to_string(q.blue) + " " + std::to_string(q.alpha);
        }
    return "";
}

// A picture and the colour type its file must have; make is a function, so each picture is drawn
// only when its turn comes.
struct PngRoundTrip {
    const char* name;
    std::function<Image()> make;
    int colorType;
};

// Built once, on the first call, and handed out by reference.
const std::vector<PngRoundTrip>& pngRoundTrips() {
    static const std::vector<PngRoundTrip> cases{
        {"opaque drawing",
         [] {
             // The ellipse is translucent, but over an opaque ground every pixel still ends at
             // alpha 255, so type 2 is due.
             return pngDrawn(64, 40, [](Canvas& c) {
                 c.paint(Color{0.95, 0.93, 0.9, 1});
                 c.fill(Path::ellipse({4, 4, 40, 30}), Color{0.2, 0.6, 0.9, 0.7});
                 c.fill(Path::rect({44, 0, 12, 40}), Color{1, 0, 0, 1});
             });
         },
         2},
        {"fully transparent", [] { return Image(17, 9); }, 6},
        {"half transparent", [] { return pngDrawn(20, 12, [](Canvas& c) {
                                      c.paint(Color{0.3, 0.5, 0.9, 0.5});
                                  }); }, 6},
        {"odd size, soft edges on nothing",
         [] {
             return pngDrawn(33, 7, [](Canvas& c) {
                 // Fractional edges leave partly covered pixels with many different low alphas.
                 c.fill(Path::ellipse({1.5, 0.5, 29, 6}), Color{0.1, 0.8, 0.4, 0.9});
                 c.fill(Path::rect({20.25, 2.5, 9, 3}), Color{0.9, 0.2, 0.6, 0.35});
             });
         },
         6},
        {"one opaque pixel", [] { return pngFromWords(1, 1, [](int, int) { return pngWord(12, 200, 99, 255); }); }, 2},
        {"one translucent pixel", [] { return pngFromWords(1, 1, [](int, int) { return pngWord(3, 40, 1, 41); }); }, 6},
        // Every alpha against every colour value it allows (x, clamped),
        // in all three channels: the unpremultiply rounding must invert.
        {"every premultiplied value",
         [] {
             return pngFromWords(256, 256, [](int x, int y) {
                 const unsigned a = static_cast<unsigned>(y);
                 // Premultiplied colour can't exceed its alpha, hence the clamp, and the modulus a
                 // + 1 bounds blue the same way without dividing by zero at alpha 0. For x 200, y
                 // 100: c is 100, green 0 and blue 700 % 101 = 94.
                 const unsigned c = std::min(static_cast<unsigned>(x), a);
                 return pngWord(c, a - c, (c * 7) % (a + 1), a);
             });
         },
         6},
    };
    return cases;
}

TEST(PngFile, ReadsBackTheSamePixelsInEitherSetting) {
    plumi::platform::testing::TemporaryFolder folder;
    for (const PngRoundTrip& c : pngRoundTrips()) {
        const Image image = c.make();
        for (PngCompression setting : pngBothSettings) {
            SCOPED_TRACE(std::string(c.name) + ", " + pngSettingName(setting));
            // The same name serves both settings, so the second write also has to replace an
            // existing file.
            const fs::path file = folder.path() / "picture.png";
            std::string error;
            ASSERT_TRUE(image.writePNG(file, &error, setting)) << error;
            EXPECT_EQ(pngFolderEntries(folder.path()), std::vector<fs::path>{"picture.png"}) << "no temporary left";
            EXPECT_EQ(pngColorType(file), c.colorType) << "opaque pictures are stored without alpha";
            const auto back = Image::readPNG(file);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->width(), image.width());
            EXPECT_EQ(back->height(), image.height());
            EXPECT_EQ(pngFirstDifference(*back, image), "") << "every pixel comes back as it was";
        }
    }
}

TEST(PngFile, OpaqueSurfacesIgnoreTheirUnusedByte) {
    // An RGB24 surface leaves the top byte undefined: here zero, which as
    // alpha would read back as nothing at all.
    plumi::platform::testing::TemporaryFolder folder;
    // This surface belongs to no Image, so it goes through writePngFile directly.
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 5, 3));
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::uint32_t v = pngWord(static_cast<unsigned>(x * 50), static_cast<unsigned>(y * 100), 7, 0);
            std::memcpy(data + y * stride + x * 4, &v, 4);
        }
    cairo_surface_mark_dirty(surface.get());
    const fs::path file = folder.path() / "rgb.png";
    std::string error;
    ASSERT_TRUE(writePngFile(surface.get(), file, &error, PngCompression::quick)) << error;
    const auto back = Image::readPNG(file);
    ASSERT_TRUE(back);
    // From x * 50 and y * 100 at (4, 2); the alpha of 255 shows that the zero top byte was not
    // taken for transparency.
    EXPECT_EQ(back->pixel(4, 2), (Pixel{200, 200, 7, 255}));
    EXPECT_EQ(back->pixel(0, 0), (Pixel{0, 0, 7, 255}));
}

TEST(PngFile, ShippedFilesAreNoLargerThanTheDrawingLibrarysOwn) {
    plumi::platform::testing::TemporaryFolder folder;
    const Image image = pngDrawn(300, 200, [](Canvas& c) {
        c.paint(Color{0.97, 0.96, 0.94, 1});
        // Overlapping translucent ellipses on an opaque ground give flat areas, soft edges and
        // blends. The factors keep each channel within 0 to 1: blue ends at 0.9 - 0.55 = 0.35.
        for (int i = 0; i < 12; ++i)
            c.fill(Path::ellipse({i * 23.0, i * 14.0, 60, 40}), Color{0.1 * (i % 10), 0.5, 0.9 - 0.05 * i, 0.8});
    });
    const fs::path cairoFile = folder.path() / "cairo.png";
    // Written from the very same surface, so the sizes differ only by how each writer stores it.
    ASSERT_EQ(cairo_surface_write_to_png(image.surface(), cairoFile.c_str()), CAIRO_STATUS_SUCCESS);
    ASSERT_TRUE(image.writePNG(folder.path() / "small.png", nullptr, PngCompression::small));
    ASSERT_TRUE(image.writePNG(folder.path() / "quick.png", nullptr, PngCompression::quick));
    const auto cairoSize = fs::file_size(cairoFile);
    // Only small is held to a size; quick trades size for speed and merely has to write something.
    EXPECT_LE(fs::file_size(folder.path() / "small.png"), cairoSize);
    EXPECT_GT(fs::file_size(folder.path() / "quick.png"), 0u);
}

struct PngFailure {
    const char* name;
    // Prepares the folder and answers the file to write.
    std::function<fs::path(const fs::path& folder)> target;
    // Width and height of the noise picture; 0 makes the empty one.
    int side;
    // A piece of text the error must contain, besides the file's path.
    const char* reason;
    // What may remain afterwards: only what target itself put there, without the temporary.
    std::vector<fs::path> leftInFolder;
};

TEST(PngFile, FailuresAreReportedAndLeaveNoTemporaryFile) {
    const std::vector<PngFailure> cases{
        {"a folder that does not exist", [](const fs::path& f) { return f / "missing" / "x.png"; }, 8, "missing", {}},
        {"a folder in the way of the file",
         [](const fs::path& f) {
             // A folder with something in it can't be replaced by renaming a file over it, so the
             // write fails at its last step.
             fs::create_directories(f / "taken.png");
             std::ofstream(f / "taken.png" / "inside") << "x";
             return f / "taken.png";
         },
         8,
         "taken.png",
         {"taken.png"}},
        // The temporary name leads to a full disk: a picture this small
        // fails only when the file is closed, a larger one while libpng
        // writes (through its error jump).
        {"a full disk, noticed on close",
         [](const fs::path& f) {
             // Relies on the writer's temporary being the target's name plus .tmp; under another
             // name the write would succeed and the case fail. Linux's /dev/full refuses each
             // write with "No space left on device". The link itself must be gone afterwards, as
             // the empty list demands.
             fs::create_symlink("/dev/full", f / "full.png.tmp");
             return f / "full.png";
         },
         1,
         "No space left",
         {}},
        {"a full disk, noticed while writing",
         [](const fs::path& f) {
             fs::create_symlink("/dev/full", f / "full.png.tmp");
             return f / "full.png";
         },
         300,
         "No space left",
         {}},
        {"an empty picture", [](const fs::path& f) { return f / "empty.png"; }, 0, "empty", {}},
    };
    for (const PngFailure& c : cases) {
        for (PngCompression setting : pngBothSettings) {
            SCOPED_TRACE(std::string(c.name) + ", " + pngSettingName(setting));
            // A fresh folder per setting, so leftovers of one run can't hide or cause a failure in
            // the next.
            plumi::platform::testing::TemporaryFolder folder;
            const fs::path file = c.target(folder.path());
            // Noise, which no zlib level squeezes below the 8 KiB a write
            // out of libpng takes.
            std::uint32_t seed = 1;
            // The generator carries seed from pixel to pixel and starts again at 1, so each run
            // gets the same noise; the unsigned overflow wraps by definition. At side 300 that is
            // some 270,000 bytes of colour, far past one write.
            const Image image = pngFromWords(c.side, c.side, [&](int, int) {
                seed = seed * 1664525u + 1013904223u;
                // Full alpha keeps any colour value valid as a premultiplied one.
                return seed | 0xFF000000u;
            });
            std::string error;
            EXPECT_FALSE(image.writePNG(file, &error, setting));
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            EXPECT_NE(error.find(file.string()), std::string::npos) << error;
            EXPECT_EQ(pngFolderEntries(folder.path()), c.leftInFolder);
        }
    }
}

}  // namespace
