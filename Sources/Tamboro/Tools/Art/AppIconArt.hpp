#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Plumi/PlumiPose.hpp"

// The app icon, drawn from code: a close-up of one sample mascot on a mint
// rounded square. Writes a layered icon document and a classic iconset, and
// checks or refreshes a committed copy of the document.
namespace plumi::AppIconArt {

enum class Layer { body, face };
inline constexpr Layer layers[] = {Layer::body, Layer::face};

inline constexpr std::uint32_t mint = 0x9ADFDE;

// The icon's mascot and its pose when none is given.
const PlumiDay& iconDay();
PlumiPose iconPose();

// A transparent side x side picture drawn by `draw` (canvas in pixels).
platform::Image render(int side, const std::function<void(platform::Canvas&, platform::Size)>& draw);
// The mint tile with the mascot, clipped to its rounded square, in `r`.
void tile(const platform::Rect& r, platform::Canvas& canvas, const std::optional<PlumiPose>& pose);
// With `grid`, the tile at 824/1024 of the side with a drop shadow; without,
// the tile filling the picture.
platform::Image roundedSquare(int side, bool grid, const std::optional<PlumiPose>& pose = std::nullopt);
// The art as a full square, for systems that mask the corners themselves.
platform::Image fullBleed(int side);
// One of the icon document's two transparent layers.
platform::Image layer(Layer layer, int side);

// "srgb:r,g,b,1.00000" with five decimals.
std::string srgb(std::uint32_t rgb);
// The text of icon.json.
std::string iconJSON();

// The files the mode writes in an icon document, relative to it.
const std::vector<std::filesystem::path>& documentFiles();
// Removes `folder` (a link there goes as a link, never followed) and writes
// icon.json and the two layers into it afresh.
bool writeIconDocument(const std::filesystem::path& folder, std::string* error = nullptr);
// Removes `folder` as above and writes the ten sizes into it afresh.
bool writeIconset(const std::filesystem::path& folder, std::string* error = nullptr);

// The picture's RGBA bytes; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> pixels(const std::filesystem::path& file);
// Whether both documents' layers match within 2 in every channel.
bool sameDocument(const std::filesystem::path& a, const std::filesystem::path& b);

// Why a folder may not be replaced by --sync; nothing when it may. Only an
// ".icon" folder (or nothing yet) holding no more than the document's own
// files, and no links anywhere.
std::optional<std::string> syncRefusal(const std::filesystem::path& target);
// Copies the document `from` beside `target` and swaps it into place; the
// old folder goes only once the new one stands. Nothing, or why not.
std::optional<std::string> replaceDocument(const std::filesystem::path& from, const std::filesystem::path& target);

// The mode. Prints the check's warning or the sync's line; 1 when a file
// could not be written or a sync was refused or failed, else 0.
int exportIcon(const std::filesystem::path& folder, const std::optional<std::string>& check,
               const std::optional<std::string>& sync, std::ostream* out = nullptr, std::ostream* err = nullptr);

// The sides `--png` names ("16,24,32"), or nothing when one is not a whole
// number from 1 to 4096; `sidesRefusal` says so, naming the text.
std::optional<std::vector<int>> plainSides(const std::string& sides);
std::string sidesRefusal(const std::string& sides);

// `--app-icon folder --png 16,24,...`: for each side N, the iconset's drawing
// as icon_NxN.png and the tray's icon (awake, as a light panel shows it)
// centred on a square as tray_NxN.png, for an icon theme. 1 when a side is
// not a whole number from 1 to 4096 or a file could not be written, else 0.
platform::Image trayIcon(int side);
int exportPlain(const std::filesystem::path& folder, const std::string& sides, std::ostream* err = nullptr);

}  // namespace plumi::AppIconArt
