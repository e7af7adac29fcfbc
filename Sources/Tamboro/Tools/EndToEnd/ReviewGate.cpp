/*
 * Decides whether the review may run on the data folder the environment names, and marks that
 * folder when it may. refuseReviewBeforeStart first asks dataFolderRefusal, which only looks, and
 * creates the folder and its mark after a pass, so a folder that fails the check gets no mark. A
 * refusal found later, in the running app, reaches the exit status through a flag that
 * noteReviewRefused sets and nothing here clears.
 */
#include "Tamboro/Tools/EndToEnd/ReviewGate.hpp"

#include <atomic>
#include <cstdlib>
#include <system_error>

#include "PlumiCore/Storage/DataFileIO.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewLog.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewText.hpp"

namespace plumi::e2e {

namespace {

constexpr const char* dataVariable = "PLUMI_DATA_DIR";

std::atomic<bool> refusedInApp{false};

// weakly_canonical follows links in the part of the path that exists, so a folder not yet made can
// be compared too; on an error the path is only tidied as text.
std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path out = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : out;
}

// Whether anything but the review's mark lies in the folder, when the mark
// is missing; a folder that can't be read counts as holding data.
bool holdsForeignData(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(folder, error);
    if (error || !std::filesystem::exists(status)) return false;
    // The status is that of the path itself, so a link to a folder is no directory here and counts
    // as data.
    if (!std::filesystem::is_directory(status)) return true;
    // The mark settles it without a look at the rest, so what earlier reviews left beside it
    // doesn't count.
    if (std::filesystem::exists(std::filesystem::symlink_status(folder / reviewMarkerName, error))) return false;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return true;
    return entries != std::filesystem::directory_iterator();
}

}  // namespace

std::optional<std::string> dataFolderRefusal(const Storage::Environment& environment,
                                             const std::filesystem::path& currentFolder) {
    const std::optional<std::string> named = environment(dataVariable);
    if (!named || named->empty())
        return "refusing to run: set PLUMI_DATA_DIR to a scratch folder so real data stays untouched";
    const std::filesystem::path folder = Storage::defaultDirectory(environment, currentFolder);
    // Asks for the folder once more with PLUMI_DATA_DIR hidden, which gives the one used when the
    // variable is not set.
    const std::filesystem::path real = Storage::defaultDirectory(
        [&environment](const std::string& name) -> std::optional<std::string> {
            if (name == dataVariable) return std::nullopt;
            return environment(name);
        },
        currentFolder);
    if (!real.empty() && resolved(folder) == resolved(real))
        return "refusing to run: PLUMI_DATA_DIR names the real data folder; set it to a scratch folder so real "
               "data stays untouched";
    if (holdsForeignData(folder))
        return "refusing to run: " + folder.string() +
               " holds data that no review made; set PLUMI_DATA_DIR to an empty scratch folder so real data "
               "stays untouched";
    return std::nullopt;
}

bool markReviewFolder(const std::filesystem::path& folder) {
    fileio::createFolder(folder);
    const auto made = fileio::createAtomically(folder / reviewMarkerName, "made by Tamboro --e2e-review\n");
    // Only an outright failure counts; every other result of the creation is taken as marked.
    return made != fileio::CreateResult::failed;
}

bool refuseReviewBeforeStart(const std::vector<std::string>& arguments, std::ostream& out,
                             const std::function<double()>& seconds) {
    const Storage::Environment environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        // An unset variable and an empty one stay distinct here; dataFolderRefusal turns both
        // away.
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    std::optional<std::string> refusal = dataFolderRefusal(environment, current);
    if (!refusal) {
        const std::filesystem::path folder = Storage::defaultDirectory(environment, current);
        if (markReviewFolder(folder)) return false;
        refusal = "refusing to run: " + folder.string() + " can't be marked as a review folder";
    }
    ReviewLog log(reviewFolder(arguments), out, seconds);
    log.note(*refusal);
    log.note("done");
    log.save();
    return true;
}

void noteReviewRefused() { refusedInApp = true; }

int reviewExitStatus() { return refusedInApp ? reviewRefusedStatus : 0; }

}  // namespace plumi::e2e
