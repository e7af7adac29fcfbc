/*
 * Runs the whole export and turns its outcome into an exit status. run checks the day count and
 * sets up the reporting and the drawing resources, then exportAll makes the subfolders and has the
 * groups of files written into them. Write failures are gathered in one StillOutput, so a file
 * that fails does not keep the later ones from being tried.
 */
#include "Tamboro/Tools/Web/WebAssets.hpp"

#include <iostream>

#include "Platform/View/ViewResources.hpp"
#include "Tamboro/Tools/Web/PublicFile.hpp"
#include "Tamboro/Tools/Web/WebImages.hpp"
#include "Tamboro/UI/Legal/Legal.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi::WebAssets {

namespace fs = std::filesystem;

// The `replace` handler puts a replacement character where a string is not valid UTF-8; the
// default handler would throw. Other non-ASCII text is kept as it is, not escaped.
std::string pretty(const json::Json& value) { return value.dump(2, ' ', false, json::Json::error_handler_t::replace); }

void writeText(const std::string& text, const fs::path& file, StillOutput& output) {
    if (writePublicFile(file, text)) output.wrote(file.filename().string());
    else
        output.couldNotWrite(file.filename().string(),
                             "the file could not be written in " + file.parent_path().string());
}

void exportAll(const fs::path& folder, const std::string& epoch, std::int64_t days, const Clock& clock,
               StillOutput& output, platform::ViewResources& resources) {
    // The folders come first because the files below are written into them. One that already
    // exists is no error, so an export can run over an earlier one, and one that cannot be made is
    // reported without ending the run.
    for (const char* sub : {"data", "img", "brand", "reference", "legal"}) {
        std::error_code ec;
        fs::create_directories(folder / sub, ec);
        if (ec) output.problem("could not make " + (folder / sub).string() + ": " + ec.message());
    }
    writeText(pretty(copy()), folder / "data" / "copy.json", output);
    writeText(pretty(schedule(epoch, days)), folder / "data" / "daily-check.json", output);
    references(folder / "reference", output, resources);
    brand(folder / "brand", output, resources);
    screens(folder / "img", clock, output, resources);
    for (Legal::Page page : Legal::allPages) {
        const fs::path file = folder / "legal" / (std::string(Legal::rawValue(page)) + ".html");
        // The pages are written quietly; only a failure is reported.
        if (!writePublicFile(file, Legal::htmlPage(page)))
            output.couldNotWrite(file.filename().string(),
                                 "the file could not be written in " + file.parent_path().string());
    }
}

int run(const fs::path& folder, const std::string& epoch, std::int64_t days, const Clock& clock, std::ostream* out,
        std::ostream* err) {
    // Checked before anything is created, so a refused count leaves the folder untouched. 0 is
    // accepted and gives a schedule without days.
    if (days < 0 || days > longestSchedule) {
        (err ? *err : std::cerr) << "--web-assets takes a number of days from 0 to " << longestSchedule << ", not "
                                 << days << '\n';
        return 2;
    }
    StillOutput output(out, err);
    platform::ViewResources resources(clock);
    exportAll(folder, epoch, days, clock, output, resources);
    return output.exitStatus();
}

}  // namespace plumi::WebAssets
