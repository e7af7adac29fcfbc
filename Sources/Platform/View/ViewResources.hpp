#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Symbols.hpp"
#include "PlumiCore/Foundation/Clock.hpp"
#include "Platform/TextLayout.hpp"
#include "Platform/TextStyle.hpp"
#include "Platform/Typesetter.hpp"

namespace plumi::platform {

// What laying out and drawing views needs besides the tree: the typesetter
// with a cache of set texts (the same text in the same style is set once
// while it stays in use) and the symbols. One per thread that draws; the
// host keeps one for its windows.
class ViewResources {
public:
    // Symbols from `symbolsFolder`; by default the app's Resources/Symbols.
    // The clock is the owner's: resources never read the system's. What
    // draws at explicit times (stills, video frames) hands a standing clock.
    explicit ViewResources(Clock clock, std::filesystem::path symbolsFolder = {});
    ViewResources(const ViewResources&) = delete;
    ViewResources& operator=(const ViewResources&) = delete;

    Typesetter& typesetter() { return typesetter_; }
    // The clock the hosts drawing with these pace and date their frames by.
    const Clock& clock() const { return clock_; }
    void setClock(Clock clock) { clock_ = std::move(clock); }
    SymbolLibrary& symbols() { return symbols_; }

    std::shared_ptr<const TextLayout> layout(const std::vector<TextRun>& runs, const TextStyle& style,
                                             const TextWrap& wrap);
    // Where a text view sets out its style and runs before asking for its
    // layout: kept from text to text (assigning into it reuses its room), so
    // that a text found in the cache costs no allocation.
    struct TextRequest {
        TextStyle style;
        std::vector<TextRun> runs;
    };
    TextRequest& textRequest() { return request_; }
    // Called after each frame: texts unused for a while are let go.
    void endFrame();
    std::size_t cachedTexts() const { return texts_.size(); }

private:
    struct Entry {
        std::shared_ptr<const TextLayout> layout;
        std::uint64_t lastUse = 0;
    };
    Clock clock_;
    Typesetter typesetter_;
    SymbolLibrary symbols_;
    std::unordered_map<std::string, Entry> texts_;
    std::string key_;
    TextRequest request_;
    std::uint64_t frame_ = 0;
};

}  // namespace plumi::platform
