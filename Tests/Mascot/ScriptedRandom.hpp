#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "PlumiCore/Mascot/RandomIndex.hpp"

// A random function that answers from a script and records every bound it
// was asked with, so tests can check both the result and the order of draws.
struct ScriptedRandom {
    struct State {
        std::deque<std::int64_t> answers;
        std::int64_t otherwise = 0;
        std::vector<std::int64_t> bounds;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    explicit ScriptedRandom(std::vector<std::int64_t> answers = {}, std::int64_t otherwise = 0) {
        state->answers.assign(answers.begin(), answers.end());
        state->otherwise = otherwise;
    }

    plumi::RandomIndex function() const {
        return [s = state](std::int64_t bound) {
            s->bounds.push_back(bound);
            if (s->answers.empty()) return s->otherwise;
            const std::int64_t answer = s->answers.front();
            s->answers.pop_front();
            return answer;
        };
    }
    const std::vector<std::int64_t>& bounds() const { return state->bounds; }
};
