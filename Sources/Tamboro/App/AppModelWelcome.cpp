// The user's relation to the mascot: finishing the welcome, greeting each
// day's new Plumi, announcing a finished week or month once, and the crew
// views' questions about recaps.

#include <algorithm>
#include <set>

#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/App/Format.hpp"

namespace plumi {

std::optional<std::string> AppModel::loginItemUnavailable() const {
    if (!services_.loginItem) return std::string(app::LoginItem::notInstalled);
    if (services_.loginItem->canRegister()) return std::nullopt;
    return services_.loginItem->unavailableReason();
}

void AppModel::completeWelcome(std::optional<WelcomeRhythm> rhythm, std::optional<bool> openAtLogin, bool start) {
    if (rhythm) {
        update([&](PlumiSettings& s) {
            s.eyeBreaksEnabled = true;
            s.longBreaksEnabled = true;
            s.workInterval = rhythm->quickEvery;
            s.shortBreakDuration = rhythm->quickLength;
            s.longBreakDuration = rhythm->longLength;
            s.moveInterval = rhythm->quickEvery * static_cast<double>(rhythm->longEvery);
            s.nudgesBetween = rhythm->nudges;
        });
        // When quick interval x n equals the long interval set before, the
        // fitting above reads that as "only the quick interval changed" and
        // keeps the old n-th break. The welcome names the n-th break itself,
        // so it is set again now that the quick interval stands.
        const double chosen = rhythm->quickEvery * static_cast<double>(rhythm->longEvery);
        if (settings().moveInterval != chosen) update([&](PlumiSettings& s) { s.moveInterval = chosen; });
    }
    if (openAtLogin && *openAtLogin != services_.loginItem->isEnabled())
        loginItemError_.set(services_.loginItem->set(*openAtLogin));

    PlumiLife life = this->life();
    life.welcomed = true;
    // No arrival toast follows the welcome on the same day.
    life.greetedDay = today().day;
    setLife(std::move(life));
    storage_.save(this->life());

    now_.set(clockNow());
    if (start && std::holds_alternative<phase::Stopped>(engine_->phase())) engine_->start(now());
    sync();

    const bool inMenuBar = !statusItemHosted || statusItemHosted();
    // Without a menu bar, the way back is the one the shell's toast gives.
    const std::string findMe = "Start Tamboro again to open its menu.";
    if (std::holds_alternative<phase::Stopped>(engine_->phase())) {
        showToast(plainToast("Take a look around",
                             inMenuBar ? "Breaks stay off until you wake Plumi up, in Settings or the menu bar."
                                       : "Breaks stay off until you wake Plumi up in Settings. " + findMe,
                             PlumiMood::sleeping, false));
    } else {
        showToast(plainToast("Plumi's on",
                             "First break in " + Format::duration(engine_->secondsUntilBreak()) + ". " +
                                 (inMenuBar ? "I'll be up in the menu bar." : findMe),
                             PlumiMood::peek, false));
    }
}

void AppModel::greetToday() {
    if (life().welcomed == false) return;
    if (life().greetedDay == today().day) return;
    // Not spent while hidden: tried again at the next greeting tick.
    if (hidesToasts()) return;
    PlumiLife life = this->life();
    life.greetedDay = today().day;
    setLife(std::move(life));
    storage_.save(this->life());
    // A Plumi that already rested has met the user.
    if (today().rests > 0) return;
    showToast(Toast::arrival(today()));
}

Toast AppModel::resetSettingsToast(const std::vector<std::string>& keys, const std::string& keptAs) {
    // The names as the file spells them: that is where the user will look.
    std::string names;
    const std::size_t named = keys.size() > 3 ? 2 : keys.size();
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) names += i + 1 == keys.size() ? " and " : ", ";
        names += keys[i];
    }
    if (named < keys.size()) names += " and " + std::to_string(keys.size() - named) + " more";
    // Names that would not fit the card's one title line give way to a count;
    // the kept copy still holds every value.
    constexpr std::size_t longestNames = 28;
    const std::string title = names.size() > longestNames ? std::to_string(keys.size()) + " settings were reset"
                                                          : names + (keys.size() == 1 ? " was reset" : " were reset");
    const std::string subtitle = keptAs.empty() ? "They couldn't be read, so they're back to their defaults."
                                                : "They couldn't be read. Kept the old file as " + keptAs + ".";
    return plainToast(title, subtitle, PlumiMood::peek, true);
}

void AppModel::tellResetSettings() {
    if (!resetSettingsNotice_ || hidesToasts()) return;
    showToast(*resetSettingsNotice_);
    resetSettingsNotice_.reset();
}

void AppModel::announceFinishedRecaps() {
    if (!std::holds_alternative<phase::Working>(phase()) || headsUpVisible() || hold()) return;
    if (hidesToasts()) return;

    const std::vector<std::string> announced = life().announcedRecaps.value_or(std::vector<std::string>{});
    std::vector<std::string> known = announced;
    if (life().seenRecaps) known.insert(known.end(), life().seenRecaps->begin(), life().seenRecaps->end());
    const std::vector<Recap> due = Recap::dueAnnouncements(now(), known, life(), history().summaries(), calendar_);
    if (due.empty()) return;
    const Recap& recap = due.back();

    std::set<std::string> keys(announced.begin(), announced.end());
    keys.insert(recap.key);
    PlumiLife life = this->life();
    life.announcedRecaps = std::vector<std::string>(keys.begin(), keys.end());
    setLife(std::move(life));
    storage_.save(this->life());

    showToast(Toast::recap(recap.period, recap.start, static_cast<std::int64_t>(recap.presentPlumis().size()),
                           recap.completed));
}

Recap AppModel::recap(Recap::Period period, Time date) const {
    return Recap::containing(date, period, life(), history().summaries(), calendar_);
}

std::optional<Recap> AppModel::unseenRecap() const {
    return Recap::unseenFinished(clockNow(), life().seenRecaps.value_or(std::vector<std::string>{}), life(),
                                 history().summaries(), calendar_);
}

void AppModel::markSeen(const Recap& recap) {
    PlumiLife life = this->life();
    if (!markRecapSeen(life, recap, clockNow(), calendar_)) return;
    setLife(std::move(life));
    storage_.save(this->life());
}

}  // namespace plumi
