// Saves that fail (a full disk, a folder turned read-only): nothing is lost
// in memory, every later save tries again, and the user hears of it once per
// cause, and of the end of it while that notice is still up.

#include <cerrno>
#include <system_error>

#include "Tamboro/App/AppModel.hpp"

namespace plumi {

std::string AppModel::writeErrorReason(int error) {
    switch (error) {
        case ENOSPC: return "no space left on the device";
        case EDQUOT: return "the disk quota is used up";
        case EROFS: return "the disk is read-only";
        case EACCES:
        case EPERM: return "no permission to write there";
        case EIO: return "the disk reported an error";
        case ENOENT:
        case ENOTDIR: return "the data folder is gone";
        default: break;
    }
    std::string text = std::generic_category().message(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// Not closable: the model knows it is up for exactly its reading time.
Toast AppModel::savingFailedToast(int error) {
    return plainToast("Breaks aren't being saved",
                      "Can't write to the data folder: " + writeErrorReason(error) + ". I'll keep trying.",
                      PlumiMood::peek, false);
}

Toast AppModel::savingAgainToast() {
    return plainToast("Saving again", "Your breaks are being recorded again.", PlumiMood::nodding, false);
}

void AppModel::retryFailedSaves() {
    if (!storage_.writeError()) return;
    if (storage_.writeFailed(Storage::settingsFileName)) storage_.save(settings());
    if (storage_.writeFailed(Storage::lifeFileName)) storage_.save(life());
    // The snapshot is written below, even when nothing moved since.
    if (storage_.writeFailed(Storage::engineFileName)) savedSnapshot_.reset();
    storage_.appendWaiting();
}

void AppModel::watchSaving() {
    const std::optional<int> error = storage_.writeError();
    if (!error) {
        if (!savingNotice_) return;
        const ToastUp notice = *savingNotice_;
        savingNotice_.reset();
        const bool stillUp = lastToast_ && lastToast_->id == notice.id && now() - notice.shownAt < notice.duration;
        if (stillUp) showToast(savingAgainToast());
        return;
    }
    // Told when the user can see it: not while toasts stay off a captured screen.
    if (toldWriteErrors_.count(*error) > 0 || hidesToasts()) return;
    toldWriteErrors_.insert(*error);
    const Toast toast = savingFailedToast(*error);
    showToast(toast);
    savingNotice_ = ToastUp{.id = toast.id, .shownAt = now(), .duration = toast.duration};
}

}  // namespace plumi
