/*
 * Builds the small inputs the copy tests share: times, traits, creature days, break records and a
 * random function whose answers are scripted. The helpers fill fields a test does not care about
 * with fixed values, so a test names what it checks. ScriptedRandom hands out a function and later
 * reports the bounds that function was asked with.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/RandomIndex.hpp"

namespace copytest {

// The text must be a valid ISO 8601 time, as the parsed result is dereferenced without a check.
inline plumi::Time utc(const char* text) { return *plumi::parseISO8601(text); }

inline plumi::PlumiTraits traits(plumi::PlumiPersonality personality = plumi::PlumiPersonality::curious,
                                 plumi::PlumiTraits::Keepsake keepsake = plumi::PlumiTraits::Keepsake::tea,
                                 plumi::PlumiTraits::Accessory accessory = plumi::PlumiTraits::Accessory::beret,
                                 plumi::PlumiTraits::Cheeks cheeks = plumi::PlumiTraits::Cheeks::blush) {
    plumi::PlumiTraits t;
    t.personality = personality;
    t.keepsake = keepsake;
    t.accessory = accessory;
    t.cheeks = cheeks;
    return t;
}

inline plumi::PlumiDay day(const std::string& key, std::int64_t rests, const plumi::PlumiTraits& t = traits()) {
    return plumi::PlumiDay(key, plumi::PlumiBase::sakura, t, rests, 0, plumi::PlumiDay::currentSpriteVersion);
}

// A break of `length` seconds starting at a UTC time.
inline plumi::BreakRecord brk(const char* start, double length, plumi::BreakKind kind = plumi::BreakKind::short_,
                              plumi::BreakOutcome outcome = plumi::BreakOutcome::completed,
                              std::optional<bool> honestlyRested = std::nullopt) {
    plumi::BreakRecord r;
    r.id = plumi::Uuid::random();
    r.kind = kind;
    r.outcome = outcome;
    r.start = utc(start);
    // The end follows from the length, so a 20 second break from 23:59:50 ends at 00:00:10 the
    // next day.
    r.end = r.start + length;
    r.scheduledDuration = length;
    r.honestlyRested = honestlyRested;
    return r;
}

// A random function that answers from a script (0 once it runs out) and
// remembers every bound it was asked with.
struct ScriptedRandom {
    struct State {
        std::vector<std::int64_t> answers;
        std::size_t next = 0;
        std::vector<std::int64_t> bounds;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    explicit ScriptedRandom(std::vector<std::int64_t> answers = {}) { state->answers = std::move(answers); }

    plumi::RandomIndex function() const {
        // The lambda holds its own share of the state, so copies of the function advance one
        // script, their bounds show up in bounds(), and the function may outlive this object.
        return [s = state](std::int64_t bound) {
            s->bounds.push_back(bound);
            // Answers are passed on without a range check, which lets a test hand out 99 or -4 on
            // purpose.
            return s->next < s->answers.size() ? s->answers[s->next++] : 0;
        };
    }
    const std::vector<std::int64_t>& bounds() const { return state->bounds; }
};

}  // namespace copytest
