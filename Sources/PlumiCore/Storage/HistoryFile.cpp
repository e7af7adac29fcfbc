#include "PlumiCore/Storage/HistoryFile.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi::HistoryFile {

namespace {

struct UuidHash {
    std::size_t operator()(const Uuid& id) const {
        std::uint64_t a, b;
        std::memcpy(&a, id.bytes.data(), 8);
        std::memcpy(&b, id.bytes.data() + 8, 8);
        return static_cast<std::size_t>(a ^ (b * 0x9E3779B97F4A7C15ull));
    }
};

// Reads the plain form of a history line: a flat object of the known keys,
// each once, with strings free of escapes, unsigned numbers without exponent
// and no leading zeros. Any other input makes it give up.
class PlainLineReader {
public:
    explicit PlainLineReader(std::string_view line) : text_(line) {}

    std::optional<BreakRecord> read() {
        skipSpace();
        if (!take('{')) return std::nullopt;
        skipSpace();
        if (take('}')) return std::nullopt;  // no required keys
        for (;;) {
            std::string_view key;
            if (!readString(key)) return std::nullopt;
            skipSpace();
            if (!take(':')) return std::nullopt;
            skipSpace();
            if (!readMember(key)) return std::nullopt;
            skipSpace();
            if (take(',')) {
                skipSpace();
                continue;
            }
            if (!take('}')) return std::nullopt;
            break;
        }
        skipSpace();
        if (pos_ != text_.size()) return std::nullopt;
        constexpr unsigned required = (1u << 7) - 1;  // every key but honestlyRested
        if ((seen_ & required) != required) return std::nullopt;
        return record_;
    }

private:
    enum Key : unsigned { id, kind, outcome, start, end, scheduledDuration, snoozes, honestlyRested };

    bool readMember(std::string_view key) {
        static constexpr std::string_view names[] = {
            "id", "kind", "outcome", "start", "end", "scheduledDuration", "snoozes", "honestlyRested"};
        unsigned which = 0;
        while (which < 8 && names[which] != key) ++which;
        if (which == 8) return false;  // an extra key: left to the full reader
        if (seen_ & (1u << which)) return false;
        seen_ |= 1u << which;

        std::string_view value;
        switch (which) {
            case id: {
                if (!readString(value)) return false;
                auto parsed = Uuid::parse(value);
                if (!parsed) return false;
                record_.id = *parsed;
                return true;
            }
            case kind: {
                if (!readString(value)) return false;
                auto parsed = breakKindFrom(value);
                if (!parsed) return false;
                record_.kind = *parsed;
                return true;
            }
            case outcome: {
                if (!readString(value)) return false;
                auto parsed = breakOutcomeFrom(value);
                if (!parsed) return false;
                record_.outcome = *parsed;
                return true;
            }
            case start:
            case end: {
                if (!readString(value)) return false;
                auto parsed = parseISO8601(value);
                if (!parsed) return false;
                (which == start ? record_.start : record_.end) = *parsed;
                return true;
            }
            case scheduledDuration: {
                if (!readNumber(value, true)) return false;
                double d = 0;
                auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), d);
                if (ec != std::errc() || ptr != value.data() + value.size()) return false;
                record_.scheduledDuration = d;
                return true;
            }
            case snoozes: {
                if (!readNumber(value, false)) return false;
                std::int64_t n = 0;
                auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                if (ec != std::errc() || ptr != value.data() + value.size()) return false;
                record_.snoozes = n;
                return true;
            }
            case honestlyRested:
                if (takeWord("true")) record_.honestlyRested = true;
                else if (takeWord("false")) record_.honestlyRested = false;
                else if (takeWord("null")) record_.honestlyRested = std::nullopt;
                else return false;
                return true;
        }
        return false;
    }

    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r')) ++pos_;
    }

    bool take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool takeWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // Printable ASCII only, no escapes.
    bool readString(std::string_view& out) {
        if (!take('"')) return false;
        const std::size_t first = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                out = text_.substr(first, pos_ - first);
                ++pos_;
                return true;
            }
            if (c == '\\' || c < 0x20 || c > 0x7E) return false;
            ++pos_;
        }
        return false;
    }

    // 0 or [1-9][0-9]*, with a fraction when allowed; short enough to be exact.
    bool readNumber(std::string_view& out, bool fraction) {
        const std::size_t first = pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            return pos_ - from;
        };
        const std::size_t whole = digits();
        if (whole == 0 || whole > 15 || (whole > 1 && text_[first] == '0')) return false;
        if (fraction && take('.')) {
            if (digits() == 0) return false;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E' || text_[pos_] == '.')) return false;
        out = text_.substr(first, pos_ - first);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    unsigned seen_ = 0;
    BreakRecord record_;
};

}  // namespace

std::optional<BreakRecord> decodePlainLine(std::string_view line) { return PlainLineReader(line).read(); }

std::optional<BreakRecord> decodeLine(std::string_view line) {
    if (auto record = decodePlainLine(line)) return record;
    const json::Json object = json::Json::parse(line.begin(), line.end(), nullptr, false);
    if (object.is_discarded()) return std::nullopt;
    return BreakRecord::fromJson(object);
}

std::optional<std::string> encodeLine(const BreakRecord& record) {
    try {
        std::string line = json::dump(record.toJson());
        line.push_back('\n');
        return line;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Calls `each` with every line's record, in file order; lines that do not decode are left out.
template <class Each>
void decodeLines(std::string_view bytes, Each&& each) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty()) continue;
        if (auto record = decodeLine(line)) each(std::move(*record));
    }
}

// Like `decodeLines`, with the lines shared out among up to `workers`
// threads in runs of whole lines; `each` still gets the records in file
// order, on this thread. A first start with years of history decodes
// megabytes of lines.
template <class Each>
void decodeLinesInParallel(std::string_view bytes, unsigned workers, Each&& each) {
    constexpr std::size_t leastRun = 256 << 10;  // below this, a thread costs more than it saves
    workers = unsigned(std::min<std::size_t>(workers, bytes.size() / leastRun));
    if (workers < 2) return decodeLines(bytes, each);
    std::vector<std::string_view> runs;
    for (std::size_t from = 0; from < bytes.size();) {
        // Each run ends at the first line feed past its share; the last takes the rest.
        const std::size_t feed = runs.size() + 1 == workers ? std::string_view::npos
                                                            : bytes.find('\n', from + bytes.size() / workers);
        const std::size_t to = feed == std::string_view::npos ? bytes.size() : feed + 1;
        runs.push_back(bytes.substr(from, to - from));
        from = to;
    }
    const auto decodeRun = [](std::string_view run) {
        std::vector<BreakRecord> records;
        records.reserve(run.size() / 160);
        decodeLines(run, [&](BreakRecord&& record) { records.push_back(std::move(record)); });
        return records;
    };
    std::vector<std::future<std::vector<BreakRecord>>> others;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        try {
            others.push_back(std::async(std::launch::async, decodeRun, runs[i]));
        } catch (const std::system_error&) {
            // No thread to be had: the run is decoded here, in its turn.
            others.push_back(std::async(std::launch::deferred, decodeRun, runs[i]));
        }
    }
    for (BreakRecord& record : decodeRun(runs[0])) each(std::move(record));
    for (auto& other : others) {
        for (BreakRecord& record : other.get()) each(std::move(record));
    }
}

std::vector<BreakRecord> decode(std::string_view bytes) {
    std::vector<BreakRecord> records;
    std::unordered_map<Uuid, std::size_t, UuidHash> placeOf;
    decodeLines(bytes, [&](BreakRecord&& record) {
        const auto [it, isNew] = placeOf.try_emplace(record.id, records.size());
        if (isNew) {
            records.push_back(std::move(record));
        } else {
            records[it->second] = std::move(record);
        }
    });
    std::stable_sort(records.begin(), records.end(),
                     [](const BreakRecord& a, const BreakRecord& b) { return a.start < b.start; });
    return records;
}

namespace {

// The ids with equal first words side by side: bucketed by the first word's
// lowest bits (random in a random id), each bucket then sorted by it. A
// million ids take a fraction of a whole sort's time.
std::vector<IdWords> groupedByFirstWord(const std::vector<IdWords>& ids) {
    constexpr int bits = 12;
    const auto bucketOf = [](const IdWords& id) { return std::size_t(id.first & ((1u << bits) - 1)); };
    std::vector<std::size_t> starts((1u << bits) + 1, 0);
    for (const IdWords& id : ids) ++starts[bucketOf(id) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    std::vector<IdWords> grouped(ids.size());
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (const IdWords& id : ids) grouped[next[bucketOf(id)]++] = id;
    const auto byFirst = [](const IdWords& a, const IdWords& b) { return a.first < b.first; };
    for (std::size_t b = 0; b + 1 < starts.size(); ++b)
        std::sort(grouped.begin() + std::ptrdiff_t(starts[b]), grouped.begin() + std::ptrdiff_t(starts[b + 1]),
                  byFirst);
    return grouped;
}

// Ids as two words each. Random ids next to never share their first word,
// so they are grouped by it alone; only when two do are the whole ids compared.
bool anyRepeated(const std::vector<IdWords>& read) {
    std::vector<IdWords> ids = groupedByFirstWord(read);
    const auto shareFirst = [](const IdWords& a, const IdWords& b) { return a.first == b.first; };
    if (std::adjacent_find(ids.begin(), ids.end(), shareFirst) == ids.end()) return false;
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) != ids.end();
}

}  // namespace

IdWords wordsOf(const Uuid& id) {
    IdWords words;
    std::memcpy(&words.first, id.bytes.data(), 8);
    std::memcpy(&words.second, id.bytes.data() + 8, 8);
    return words;
}

BreakHistory summarise(std::string_view bytes, const Calendar& calendar) {
    BreakHistory history(calendar);
    std::vector<IdWords> ids;
    decodeLines(bytes, [&](BreakRecord&& record) {
        history.addLoaded(record);
        ids.push_back(wordsOf(record.id));
    });
    // A line repeating an id replaces the earlier record. That only happens
    // in a hand-edited file: summarise the deduplicated records instead.
    if (anyRepeated(ids)) return BreakHistory(decode(bytes), calendar);
    return history;
}

Summarised summariseInto(BreakHistory& history, const fileio::FileReader& file, std::uint64_t offset,
                         const std::function<bool(std::size_t place)>& counts, const std::function<bool()>& stop) {
    // Up to four threads decode a part's lines, each a megabyte of them.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    const std::size_t part = std::size_t(1 << 20) * workers;
    constexpr std::size_t longestLine = 4 << 20;
    Summarised result{.wholeLines = offset};
    std::vector<IdWords>& ids = result.ids;
    // A line takes about 170 bytes: room for the ids at once, rather than
    // copying a growing list of a million over and over.
    if (file.size() > offset) ids.reserve(static_cast<std::size_t>((file.size() - offset) / 160));
    std::string pending;    // the start of a line the last part cut
    bool skipping = false;  // within a line far too long to be a record
    for (std::uint64_t at = offset; at < file.size();) {
        if (stop && stop()) return Summarised{.ok = false};
        // Read straight after the cut line: a history of many megabytes is not copied twice.
        const std::size_t had = pending.size();
        if (!file.readAppending(at, std::size_t(std::min<std::uint64_t>(part, file.size() - at)), pending))
            return Summarised{.ok = false};
        if (pending.size() == had) break;  // the file shrank while it was read
        at += pending.size() - had;
        if (skipping) {  // nothing was pending
            const std::size_t feed = pending.find('\n');
            result.wholeLines += feed == std::string::npos ? pending.size() : feed + 1;
            if (feed == std::string::npos) {
                pending.clear();
                continue;
            }
            pending.erase(0, feed + 1);
            skipping = false;
        }
        const std::size_t lastFeed = pending.rfind('\n');
        if (lastFeed == std::string::npos) {
            // Megabytes without a line feed are no record (a damaged file):
            // passed over without holding them in memory.
            if (pending.size() > longestLine) {
                result.wholeLines += pending.size();
                pending.clear();
                skipping = true;
            }
            continue;
        }
        decodeLinesInParallel(std::string_view(pending).substr(0, lastFeed + 1), workers, [&](BreakRecord&& record) {
            if (!counts || counts(ids.size())) history.addLoaded(record);
            ids.push_back(wordsOf(record.id));
        });
        result.wholeLines += lastFeed + 1;
        pending.erase(0, lastFeed + 1);
    }
    result.rest = std::move(pending);
    result.repeatedIds = anyRepeated(ids);
    return result;
}

}  // namespace plumi::HistoryFile
