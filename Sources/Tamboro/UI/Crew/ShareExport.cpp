#include "Tamboro/UI/Crew/ShareExport.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "Platform/Canvas.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Crew/ShareCards.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

using platform::Size;
namespace fs = std::filesystem;

namespace {

// Reports the ideal size of its one child while laying it out.
class Measure : public platform::CustomLayout {
public:
    explicit Measure(std::shared_ptr<Size> out) : out_(std::move(out)) {}
    Size sizeThatFits(platform::ProposedSize, std::span<const platform::LayoutSubview> subviews) const override {
        if (subviews.empty()) return {};
        *out_ = subviews[0].sizeThatFits(platform::ProposedSize::unspecified());
        return *out_;
    }
    void placeSubviews(const platform::Rect& bounds, platform::ProposedSize,
                       std::span<const platform::LayoutSubview> subviews) const override {
        for (const auto& s : subviews) s.place(bounds.origin(), platform::UnitPoint::topLeading(), {});
    }

private:
    std::shared_ptr<Size> out_;
};

int evenPixels(double value) {
    const std::int64_t whole = clampedInt64(std::trunc(value));
    const std::int64_t bounded = std::clamp<std::int64_t>(whole, 0, platform::Image::maxSide);
    return static_cast<int>(bounded & ~std::int64_t{1});
}

}  // namespace

ShareExport::ShareExport(Options options) : options_(std::move(options)) {
    if (!options_.now) options_.now = [] { return Time::fromUnix(static_cast<double>(::time(nullptr))); };
}

ShareExport::~ShareExport() = default;

std::string ShareExport::fileName(const Recap& recap, ShareFormat format) {
    return shareTitle(recap) + (format == ShareFormat::video ? ".mp4" : ".png");
}

Size ShareExport::size(const Recap& recap, ShareShape shape) const {
    if (shape == ShareShape::tall) return {TallShareCard::width, TallShareCard::height};
    auto measured = std::make_shared<Size>();
    const platform::View card =
        lightRoles(RecapShareCard{recap, ShareMoment::still(), options_.now(), options_.calendar}.view());
    platform::ViewResources resources;
    platform::ViewLayout layout(platform::LayoutView(std::make_shared<Measure>(measured), {card}), {2000, 4000},
                                options_.now(), resources);
    if (!(measured->width > 0) || !(measured->height > 0) || !std::isfinite(measured->width) ||
        !std::isfinite(measured->height)) {
        return {960, 400};
    }
    return {measured->width, std::ceil(measured->height)};
}

ShareExport::Pixels ShareExport::pixelsFor(Size points, ShareShape shape) {
    const double scale = renderScale(shape);
    return {evenPixels(points.width * scale), evenPixels(points.height * scale)};
}

ShareExport::Pixels ShareExport::pixels(const Recap& recap, ShareShape shape) const {
    return pixelsFor(size(recap, shape), shape);
}

fs::path ShareExport::fresh(const std::string& name) {
    if (!folder_) {
        fs::path base = options_.runtimeFolder;
        if (base.empty()) {
            const char* runtime = std::getenv("XDG_RUNTIME_DIR");
            if (runtime && *runtime && fs::is_directory(runtime)) base = runtime;
        }
        if (base.empty()) {
            if (!ownParent_) {
                const char* tmp = std::getenv("TMPDIR");
                std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tamboro-share-XXXXXX";
                if (!::mkdtemp(pattern.data())) throw ShareExportError("cannot make a private temporary folder");
                ownParent_ = fs::path(pattern);
            }
            base = *ownParent_;
        }
        folder_ = base / folderName;
    }
    // Made private; an existing entry must be our own real folder, not a link.
    if (::mkdir(folder_->c_str(), 0700) != 0 && errno != EEXIST) {
        throw ShareExportError("cannot make the share folder");
    }
    struct stat info {};
    if (::lstat(folder_->c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        throw ShareExportError("the share folder is not a private folder");
    }
    ::chmod(folder_->c_str(), 0700);
    const fs::path file = *folder_ / name;
    std::error_code ignored;
    fs::remove(file, ignored);
    return file;
}

void ShareExport::clear() {
    std::error_code ignored;
    if (folder_) fs::remove_all(*folder_, ignored);
    if (ownParent_) fs::remove_all(*ownParent_, ignored);
    folder_.reset();
    ownParent_.reset();
}

fs::path ShareExport::picture(const Recap& recap, ShareShape shape) {
    const Size points = size(recap, shape);
    const platform::View card =
        lightRoles(ShareCard{recap, shape, ShareMoment::still(), options_.now(), options_.calendar}.view());
    const platform::Image image = platform::render(card, points, renderScale(shape), options_.now());
    // Rendered before anything is touched, so a failure leaves the folder as it was.
    const fs::path file = fresh(fileName(recap, ShareFormat::picture));
    std::string error;
    if (!image.writePNG(file, &error)) throw ShareExportError("cannot write the picture: " + error);
    return file;
}

}  // namespace plumi
