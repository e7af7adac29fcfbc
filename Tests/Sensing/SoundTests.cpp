#include "Support/TempFolder.hpp"
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "Tamboro/System/Modes/ExportSounds.hpp"
#include "Tamboro/System/Sound/CuePlayer.hpp"

using namespace plumi;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::uint32_t u32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t u16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
std::int16_t sample(const Bytes& b, std::size_t index) { return static_cast<std::int16_t>(u16(b, 44 + 2 * index)); }
std::string text(const Bytes& b, std::size_t at, std::size_t n) {
    return std::string(b.begin() + at, b.begin() + at + n);
}

struct TempDir {
    std::filesystem::path path;
    TempDir() { path = testsupport::makeTempDir("tamboro-sound"); }
    ~TempDir() { std::filesystem::remove_all(path); }
};

class FakePlaying : public PlayingSound {
public:
    explicit FakePlaying(bool* playing) : playing_(playing) {}
    bool isPlaying() const override { return *playing_; }

private:
    bool* playing_;
};

class FakeOutput : public SoundOutput {
public:
    std::vector<float> volumes;
    std::vector<std::unique_ptr<bool>> states;
    std::unique_ptr<PlayingSound> start(const Bytes& wav, float volume) override {
        EXPECT_GT(wav.size(), 44u);
        volumes.push_back(volume);
        states.push_back(std::make_unique<bool>(true));
        return std::make_unique<FakePlaying>(states.back().get());
    }
};

}  // namespace

TEST(SoundSynthesis, HeaderAndSizes) {
    struct Case {
        Cue cue;
        std::uint32_t samples;
    } cases[] = {
        {Cue::reminder, 22'050},    // 0.5 s
        {Cue::breakStart, 62'622},  // the second note ends at 1.42 s
        {Cue::headsUp, 29'987},     // 0.18 + 0.5 is slightly below 0.68 in floating point
        {Cue::boop, 9'261},         // 0.16 s and the 50 ms tail
        {Cue::breakEnd, 60'858},    // 0.28 + 1.1 = 1.38 s
    };
    for (const auto& c : cases) {
        const Bytes wav = SoundSynthesis::wav(c.cue);
        SCOPED_TRACE(caseName(c.cue));
        ASSERT_EQ(wav.size(), 44 + 2 * c.samples);
        EXPECT_EQ(text(wav, 0, 4), "RIFF");
        EXPECT_EQ(u32(wav, 4), 36 + 2 * c.samples);
        EXPECT_EQ(text(wav, 8, 8), "WAVEfmt ");
        EXPECT_EQ(u32(wav, 16), 16u);
        EXPECT_EQ(u16(wav, 20), 1);
        EXPECT_EQ(u16(wav, 22), 1);
        EXPECT_EQ(u32(wav, 24), 44'100u);
        EXPECT_EQ(u32(wav, 28), 88'200u);
        EXPECT_EQ(u16(wav, 32), 2);
        EXPECT_EQ(u16(wav, 34), 16);
        EXPECT_EQ(text(wav, 36, 4), "data");
        EXPECT_EQ(u32(wav, 40), 2 * c.samples);
    }
    const Bytes reminder = SoundSynthesis::wav(Cue::reminder);
    EXPECT_EQ(reminder.size(), 44'144u);
    EXPECT_EQ(u32(reminder, 4), 44'136u);
    EXPECT_EQ(u32(reminder, 40), 44'100u);
}

TEST(SoundSynthesis, EveryNoteAndBlipStartsSilent) {
    // Every cue's first note or blip starts at 0 s with a zero attack.
    for (Cue cue : allCues) {
        const Bytes wav = SoundSynthesis::wav(cue);
        EXPECT_EQ(sample(wav, 0), 0) << caseName(cue);
        EXPECT_NE(sample(wav, 200), 0) << caseName(cue);  // and then it sounds
    }
    // The second note of the start chime adds nothing at its first sample.
    const auto first = SoundSynthesis::renderNotes({{659.25, 0, 0.9, 0.5}});
    const auto both = SoundSynthesis::renderNotes(SoundSynthesis::notes(Cue::breakStart));
    const std::size_t s0 = static_cast<std::size_t>(0.22 * 44'100);
    EXPECT_EQ(both[s0], first[s0]);
    EXPECT_NE(both[s0 + 1], first[s0 + 1]);
}

TEST(SoundSynthesis, BoopTailIsSilentAndEmptyListsGiveSilence) {
    const Bytes boop = SoundSynthesis::wav(Cue::boop);
    const std::size_t glide = static_cast<std::size_t>(0.16 * 44'100);
    for (std::size_t i = glide; i < 9'261; ++i) ASSERT_EQ(sample(boop, i), 0) << i;
    EXPECT_EQ(SoundSynthesis::renderNotes({}).size(), 22'050u);
    EXPECT_EQ(SoundSynthesis::renderBlips({}).size(), 11'025u);
}

TEST(SoundSynthesis, EncodingClipsAndTruncates) {
    const Bytes wav = SoundSynthesis::encode({0.0, 2.0, -2.0, 1.0, -1.0, 0.5, std::nan("")}, 44'100);
    EXPECT_EQ(sample(wav, 0), 0);
    EXPECT_EQ(sample(wav, 1), 32'767);  // clipped, never wrapped
    EXPECT_EQ(sample(wav, 2), -32'767);
    EXPECT_EQ(sample(wav, 3), 22'936);  // 0.7 x 32767 = 22936.9, truncated
    EXPECT_EQ(sample(wav, 4), -22'936);
    EXPECT_EQ(sample(wav, 5), 11'468);  // 0.35 x 32767 = 11468.45
    EXPECT_EQ(sample(wav, 6), 0);
    const Bytes halfRate = SoundSynthesis::encode({}, 22'050.7);
    EXPECT_EQ(u32(halfRate, 24), 22'050u);
    EXPECT_EQ(u32(halfRate, 28), 44'101u);
}

TEST(SoundPlayer, CachesAndPlaysSideBySide) {
    auto output = std::make_unique<FakeOutput>();
    FakeOutput* fake = output.get();
    CuePlayer player(std::move(output));
    player.play(Cue::pop, 0);
    player.play(Cue::pop, -1);
    player.play(Cue::pop, std::nan(""));
    EXPECT_EQ(player.cachedCount(), 0u);  // nothing made for silence
    EXPECT_TRUE(fake->volumes.empty());

    player.play(Cue::pop, 0.5);
    player.play(Cue::pop, 0.25);
    EXPECT_EQ(player.cachedCount(), 1u);
    EXPECT_EQ(player.playerCount(), 2u);
    EXPECT_EQ(fake->volumes, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(&player.wav(Cue::pop), &player.wav(Cue::pop));

    *fake->states[0] = false;  // the first has finished: dropped at the next play
    player.play(Cue::boop, 1);
    EXPECT_EQ(player.playerCount(), 2u);
}

namespace {

// An output with a thread of its own, like the sound server's: it makes each
// cue there, when the test lets it.
class ThreadedOutput : public SoundOutput {
public:
    std::vector<WavMaker> waiting;
    std::unique_ptr<PlayingSound> start(const Bytes&, float) override {
        ADD_FAILURE() << "the cue was made before it was started";
        return nullptr;
    }
    std::unique_ptr<PlayingSound> startMade(const WavMaker& make, float) override {
        waiting.push_back(make);
        return nullptr;
    }
    Bytes makeOnAThread(std::size_t index) {
        Bytes made;
        std::thread([&] { made = waiting.at(index)(); }).join();
        return made;
    }
};

}  // namespace

// A break's chime is made on the thread that plays it, not in the caller's
// frame (the break's entrance): play() returns before any synthesis, and
// what the output's thread makes is the cue, once.
TEST(SoundPlayer, MakesTheCueOnThePlayingThread) {
    auto output = std::make_unique<ThreadedOutput>();
    ThreadedOutput* threaded = output.get();
    CuePlayer player(std::move(output));
    player.play(Cue::breakStart, 1);
    player.play(Cue::breakStart, 0.5);
    EXPECT_EQ(player.cachedCount(), 0u);
    ASSERT_EQ(threaded->waiting.size(), 2u);
    EXPECT_EQ(threaded->makeOnAThread(0), SoundSynthesis::wav(Cue::breakStart));
    EXPECT_EQ(player.cachedCount(), 1u);
    EXPECT_EQ(threaded->makeOnAThread(1), SoundSynthesis::wav(Cue::breakStart));
    EXPECT_EQ(player.cachedCount(), 1u);
}

TEST(ExportSounds, WritesTheSevenFiles) {
    TempDir dir;
    const auto folder = dir.path / "nested" / "sounds";
    std::ostringstream errors;
    EXPECT_EQ(runExportSounds(folder, errors), 0);
    EXPECT_EQ(errors.str(), "");
    const std::pair<const char*, Cue> expected[] = {
        {"boop", Cue::boop},   {"hello", Cue::hello}, {"giggle", Cue::giggle},  {"dizzy", Cue::dizzy},
        {"boing", Cue::boing}, {"pop", Cue::pop},     {"chime", Cue::breakEnd},
    };
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    EXPECT_EQ(count, 7u);
    for (const auto& [name, cue] : expected) {
        std::ifstream in(folder / (std::string(name) + ".wav"), std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, SoundSynthesis::wav(cue)) << name;
    }
}

// The folder is what is wrong, and the line says so, not only the error of
// the first file ("No such file or directory"). /proc refuses new folders even
// to root, as a read-only folder does to a user.
TEST(ExportSounds, ReportsAFolderItCannotWrite) {
    TempDir dir;
    const auto blocker = dir.path / "file";
    std::ofstream(blocker) << "x";
    for (const std::filesystem::path& folder :
         {blocker / "sounds", blocker, std::filesystem::path("/proc/tamboro-sounds")}) {
        std::ostringstream errors;
        EXPECT_EQ(runExportSounds(folder, errors), 1) << folder;
        const std::string text = errors.str();
        const std::string start = "could not write the sounds: the folder " + folder.string() + " cannot be written (";
        EXPECT_EQ(text.rfind(start, 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line: " << text;
    }
}

TEST(ExportSounds, PlantedLinksBesideTheFilesAreNotFollowed) {
    // In a shared folder someone may leave links where the export writes its
    // partial files; the export must write its own files, never the links' targets.
    TempDir dir;
    const auto folder = dir.path / "shared";
    std::filesystem::create_directories(folder);
    const std::pair<const char*, Cue> files[] = {
        {"boop", Cue::boop},   {"hello", Cue::hello}, {"giggle", Cue::giggle},  {"dizzy", Cue::dizzy},
        {"boing", Cue::boing}, {"pop", Cue::pop},     {"chime", Cue::breakEnd},
    };
    for (const auto& [name, cue] : files) {
        const auto victim = dir.path / (std::string(name) + ".victim");
        std::ofstream(victim) << "keep me";
        std::filesystem::create_symlink(victim, folder / (std::string(name) + ".wav.partial"));
    }
    std::ostringstream errors;
    EXPECT_EQ(runExportSounds(folder, errors), 0) << errors.str();
    for (const auto& [name, cue] : files) {
        std::ifstream victim(dir.path / (std::string(name) + ".victim"), std::ios::binary);
        const std::string kept{std::istreambuf_iterator<char>(victim), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(kept == "keep me") << name << " was overwritten";
        const auto written = folder / (std::string(name) + ".wav");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(written))) << name;
        std::ifstream in(written, std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(bytes == SoundSynthesis::wav(cue)) << name;
    }
}
