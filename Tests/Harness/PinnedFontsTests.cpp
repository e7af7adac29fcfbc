// Every test process, and every app a test starts, sees the same fonts on
// any machine: the generic families are DejaVu's, and none of the
// machine's other fonts (Noto Sans Mono, the URW fonts) can take their
// place.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Support/ChildProcess.hpp"
#include "Support/Needs.hpp"
#include "Support/PinnedFonts.hpp"
#include "Support/PrivateDisplay.hpp"

namespace fs = std::filesystem;

namespace {

// The file fontconfig picks for `pattern`, its links followed.
fs::path matched(const char* pattern) {
    FcPattern* asked = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    FcConfigSubstitute(nullptr, asked, FcMatchPattern);
    FcDefaultSubstitute(asked);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, asked, &result);
    fs::path out;
    FcChar8* file = nullptr;
    if (found != nullptr && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch)
        out = fs::canonical(reinterpret_cast<const char*>(file));
    if (found != nullptr) FcPatternDestroy(found);
    FcPatternDestroy(asked);
    return out;
}

}  // namespace

TEST(PinnedFonts, TheGenericFamiliesAreDejaVusWhateverTheMachineHas) {
    ASSERT_NE(std::getenv("FONTCONFIG_FILE"), nullptr) << "the tests read the machine's own font configuration";
    TESTS_NEED(testsupport::missingPinnedFonts().empty(), "DejaVu fonts (Debian package fonts-dejavu-core)");
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu";
    const struct {
        const char* pattern;
        const char* file;
    } cases[] = {{"monospace", "DejaVuSansMono.ttf"},      {"monospace:bold", "DejaVuSansMono-Bold.ttf"},
                 {"Monospace", "DejaVuSansMono.ttf"},      {"sans-serif", "DejaVuSans.ttf"},
                 {"Sans:bold", "DejaVuSans-Bold.ttf"},     {"serif", "DejaVuSerif.ttf"},
                 {"Noto Sans Mono", "DejaVuSans.ttf"},     {"Nimbus Mono PS", "DejaVuSans.ttf"},
                 {"Droid Sans Fallback", "DejaVuSans.ttf"}};
    for (const auto& c : cases) EXPECT_EQ(matched(c.pattern), dejavu / c.file) << c.pattern;

    // Nothing else is there to fall back on.
    FcPattern* any = FcPatternCreate();
    FcObjectSet* files = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* listed = FcFontList(nullptr, any, files);
    ASSERT_NE(listed, nullptr);
    for (int i = 0; i < listed->nfont; ++i) {
        FcChar8* file = nullptr;
        ASSERT_EQ(FcPatternGetString(listed->fonts[i], FC_FILE, 0, &file), FcResultMatch);
        EXPECT_EQ(fs::canonical(reinterpret_cast<const char*>(file)).parent_path(), dejavu) << file;
    }
    EXPECT_EQ(listed->nfont, static_cast<int>(testsupport::pinnedFontFiles().size()));
    FcFontSetDestroy(listed);
    FcObjectSetDestroy(files);
    FcPatternDestroy(any);
}

// A child (the app a test starts) reads the same configuration.
TEST(PinnedFonts, AChildProcessSeesThemToo) {
    const auto match = testsupport::findProgram("fc-match");
    TESTS_NEED(match, "fc-match (Debian package fontconfig)");
    testsupport::Child child({*match, "--format=%{file}", "monospace"}, testsupport::environmentWith({}));
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.wait(20), std::optional<int>(0)) << child.err();
    EXPECT_EQ(fs::canonical(child.out()), "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf") << child.out();
}
