#include "Support/HeadlessRun.hpp"
#include "Support/Needs.hpp"
#include "Support/TempFolder.hpp"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "PlumiCore/Sensing/SmartPauseRules.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Tamboro/System/Audio/PulseRecorders.hpp"
#include "Tamboro/System/Capture/CaptureSource.hpp"
#include "Tamboro/System/Modes/SensingModes.hpp"
#include "Tamboro/System/Sensing/LinuxDetection.hpp"
#include "Tamboro/System/Sensing/LinuxSensors.hpp"

extern char** environ;

using namespace plumi;
using namespace std::chrono_literals;

namespace {

// A child with its own environment, stopped and reaped when the test ends.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
        std::vector<std::string> env = extraEnvironment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const auto& extra : extraEnvironment) replaced |= extra.starts_with(name + "=");
            if (!replaced) env.push_back(entry);
        }
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0].c_str(), &files, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Child() { stop(); }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

template <class F>
bool pulseEventually(F condition, std::chrono::milliseconds limit = 10000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

// The server's numbers of this app's clients: a client keeps its number for
// as long as its connection lasts.
std::set<std::string> tamboroClients(const std::string& server, const std::filesystem::path& folder) {
    const auto run = testsupport::runProcess("/usr/bin/pactl", {"--server=" + server, "list", "clients"}, folder,
                                             {{"HOME", folder}});
    std::set<std::string> clients;
    std::istringstream lines(run.out);
    std::string client;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Client #")) client = line.substr(8);
        if (line.find("application.name = \"Tamboro\"") != std::string::npos) clients.insert(client);
    }
    return clients;
}

// A private PulseAudio server with a microphone and speakers that record
// and play nothing, in its own folder.
struct PrivatePulse {
    std::filesystem::path dir = testsupport::makeTempDir("tamboro-pulse");
    std::string socket = (dir / "native").string();
    std::vector<std::string> env{"HOME=" + dir.string(), "XDG_RUNTIME_DIR=" + dir.string(),
                                 "XDG_CONFIG_HOME=" + (dir / "config").string(), "PULSE_SERVER=unix:" + socket};
    std::vector<std::string> command{"/usr/bin/pulseaudio",
                                     "-n",
                                     "--daemonize=no",
                                     "--exit-idle-time=-1",
                                     "--use-pid-file=no",
                                     "--load=module-null-source source_name=mic",
                                     "--load=module-null-sink sink_name=speakers",
                                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket};
    std::string server() const { return "unix:" + socket; }
    ~PrivatePulse() { std::filesystem::remove_all(dir); }
};

bool pulseThere() {
    return access("/usr/bin/pulseaudio", X_OK) == 0 && access("/usr/bin/parec", X_OK) == 0 &&
           access("/usr/bin/pactl", X_OK) == 0;
}

}  // namespace

namespace pulsetests {

// A Unix socket listening at `path`; -1 when it cannot be made.
int listeningSocket(const std::string& path) {
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 8) != 0) {
        close(listener);
        return -1;
    }
    return listener;
}

// Sensing that asks only the sound server at `server`, on background threads.
LinuxSensorsConfig pulseOnlyConfig(const std::string& server) {
    return LinuxSensorsConfig{.pulseServer = server,
                              .useX11 = false,
                              .useBus = false,
                              .applicationFolders = std::vector<std::filesystem::path>{},
                              .backgroundQueries = true};
}

// A capture tool that is not there.
CaptureSource noCaptureTool() {
    return CaptureSource{{"/nonexistent/tool"}, {"/nonexistent/tool"}, makeLogEventDecoder};
}

}  // namespace pulsetests

TEST(PulseMicrophone, RecordingClientHoldsBreaks) {
    if (!pulseThere()) TESTS_MISSING("the PulseAudio server and parec (Debian packages pulseaudio, pulseaudio-utils)");
    const std::string parec = "/usr/bin/parec";
    const PrivatePulse privatePulse;
    const std::string& socket = privatePulse.socket;
    const std::filesystem::path& dir = privatePulse.dir;
    const std::vector<std::string>& env = privatePulse.env;
    const std::vector<std::string>& serverCommand = privatePulse.command;
    {
        auto pulse = std::make_unique<Child>(serverCommand, env);
        ASSERT_GT(pulse->pid(), 0);
        PulseRecorders recorders("unix:" + socket);
        ASSERT_TRUE(pulseEventually([&] { return recorders.recorders().has_value(); }))
            << "the private server did not start";

        LinuxSensorsConfig config;
        config.usePulse = true;
        config.pulseServer = "unix:" + socket;
        config.useX11 = config.useBus = false;
        config.applicationFolders = std::vector<std::filesystem::path>{};
        LinuxSensors sensors(config, nullptr);
        SmartPauseRules detector(sensors, nullptr);
        DetectorSettings settings;
        EXPECT_EQ(detector.poll(settings, Time{}), std::nullopt);
        EXPECT_FALSE(detector.status().microphoneInUse);

        // Listening to the speakers is not a call.
        Child monitor({parec, "--server=unix:" + socket, "--device=speakers.monitor"}, env);
        // Recording the microphone is.
        Child recording({parec, "--server=unix:" + socket, "--device=mic"}, env);
        ASSERT_TRUE(pulseEventually([&] {
            auto list = recorders.recorders();
            return list && list->size() == 1;
        }));
        const auto list = recorders.recorders();
        EXPECT_EQ(list->front().pid, recording.pid());
        EXPECT_EQ(detector.poll(settings, Time{}), SmartActivity::meeting("parec"));
        EXPECT_TRUE(detector.status().microphoneInUse);
        EXPECT_EQ(detector.status().microphoneApps, std::vector<std::string>{"parec"});

        // Listed as a dictation tool, the same recording is dictation.
        settings.dictationApps = {"PAREC"};
        EXPECT_EQ(detector.poll(settings, Time{}), std::nullopt);
        EXPECT_TRUE(detector.status().dictating);
        settings = DetectorSettings{};

        recording.stop();
        ASSERT_TRUE(pulseEventually([&] {
            detector.poll(settings, Time{});
            return !detector.status().microphoneInUse;
        }));
        EXPECT_TRUE(detector.status().microphoneApps.empty());

        // Question after question goes over the connection already open.
        const auto clients = tamboroClients("unix:" + socket, dir);
        EXPECT_EQ(clients.size(), 2u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(recorders.recorders().has_value());
            detector.poll(settings, Time{});
        }
        EXPECT_EQ(tamboroClients("unix:" + socket, dir), clients);

        // The server goes away: no per-process answer any more.
        pulse.reset();
        EXPECT_EQ(recorders.recorders(), std::nullopt);

        // A new server on the same socket answers the very next question,
        // also over a connection kept from before.
        pulse = std::make_unique<Child>(serverCommand, env);
        ASSERT_TRUE(pulseEventually([&] { return recorders.recorders().has_value(); }))
            << "the private server did not start again";
        EXPECT_TRUE(sensors.microphoneApps().has_value());
    }
}

TEST(PulseMicrophone, NoServerAnswersNothing) {
    PulseRecorders recorders("unix:/nonexistent/tamboro/pulse");
    EXPECT_EQ(recorders.recorders(), std::nullopt);
}

// Asked straight, or the way the sensors ask from the main thread: a
// question the caller skips leaves the asking thread asleep, and still
// counts as a question.
TEST(PulseMicrophone, UnreachableServerIsTriedLessOften) {
    using Ask = std::optional<std::vector<AudioRecorder>> (*)(PulseRecorders&);
    const std::pair<const char*, Ask> ways[] = {
        {"straight", [](PulseRecorders& r) { return r.recorders(); }},
        {"skipped by the caller", [](PulseRecorders& r) { return r.skipQuestion() ? std::nullopt : r.recorders(); }},
    };
    for (const auto& [way, ask] : ways) {
        SCOPED_TRACE(way);
        // A socket that hangs up on every client: each try to connect fails
        // there, and is counted.
        const std::filesystem::path dir = testsupport::makeTempDir("tamboro-pulse");
        const std::string path = (dir / "native").string();
        const int listener = pulsetests::listeningSocket(path);
        ASSERT_GE(listener, 0) << "cannot listen on " << path;
        std::atomic<int> tries = 0;
        std::thread hangUp([&] {
            for (int client; (client = accept(listener, nullptr, nullptr)) >= 0;) {
                ++tries;
                close(client);
            }
        });

        std::vector<int> triedAt;
        {
            PulseRecorders recorders("unix:" + path);
            for (int question = 1; question <= 30; ++question) {
                const int before = tries;
                EXPECT_EQ(ask(recorders), std::nullopt);
                if (tries > before) triedAt.push_back(question);
            }
        }
        shutdown(listener, SHUT_RDWR);
        hangUp.join();
        close(listener);
        std::filesystem::remove_all(dir);

        // The next question tries again at once (a server that restarts is
        // followed), then fewer do, but never more than ten apart.
        ASSERT_GE(triedAt.size(), 3u);
        EXPECT_EQ(triedAt[0], 1);
        EXPECT_EQ(triedAt[1], 2);
        EXPECT_LE(triedAt.size(), 8u);
        for (std::size_t i = 1; i < triedAt.size(); ++i) EXPECT_LE(triedAt[i] - triedAt[i - 1], 10);
        EXPECT_GE(triedAt.back(), 21);
    }
}

// A call already under way when the report starts (a meeting app recording
// the microphone) shows in its first and only report, asked on the threads
// the app asks on.
TEST(PulseMicrophone, TheDiagnosisReportsACallAlreadyUnderWay) {
    if (!pulseThere()) TESTS_MISSING("the PulseAudio server and parec (Debian packages pulseaudio, pulseaudio-utils)");
    PrivatePulse pulse;
    Child server(pulse.command, pulse.env);
    ASSERT_GT(server.pid(), 0);
    PulseRecorders recorders(pulse.server());
    ASSERT_TRUE(pulseEventually([&] { return recorders.recorders().has_value(); }))
        << "the private server did not start";
    // A recorder whose program is named like a meeting app (the tool reads
    // its own name to choose what it does: told to record).
    const std::filesystem::path zoom = pulse.dir / "zoom";
    std::filesystem::copy_file("/usr/bin/parec", zoom);
    Child call({zoom.string(), "--record", "--server=" + pulse.server(), "--device=mic", "--client-name=zoom"},
               pulse.env);
    ASSERT_TRUE(pulseEventually([&] {
        auto list = recorders.recorders();
        return list && list->size() == 1;
    }));

    LinuxDetection detection(platform::systemClock(), pulsetests::pulseOnlyConfig(pulse.server()),
                             pulsetests::noCaptureTool());
    std::ostringstream out;
    EXPECT_EQ(runDiagnose(detection, "/tmp/data", DetectorSettings{}, platform::systemClock(), out, nullptr), 0);
    const std::string report = out.str();
    EXPECT_NE(report.find("microphone:       in use  apps: zoom\n"), std::string::npos) << report;
    EXPECT_NE(report.find("meeting app:      zoom\n"), std::string::npos) << report;
    EXPECT_NE(report.find("auto-pause now:  " + SmartActivity::meeting("zoom").title() + "\n"), std::string::npos)
        << report;
    EXPECT_EQ(report.find("no answer"), std::string::npos) << report;
}

// A sound server that takes the questions but never answers them: the report
// says the server did not answer (the question's own timeout ends it).
TEST(PulseMicrophone, TheDiagnosisSaysWhenTheSoundServerDidNotAnswer) {
    const std::filesystem::path dir = testsupport::makeTempDir("tamboro-pulse");
    const std::string path = (dir / "native").string();
    // Clients are taken by the kernel, never read.
    const int listener = pulsetests::listeningSocket(path);
    ASSERT_GE(listener, 0) << "cannot listen on " << path;
    {
        LinuxDetection detection(platform::systemClock(), pulsetests::pulseOnlyConfig("unix:" + path),
                                 pulsetests::noCaptureTool());
        std::ostringstream out;
        runDiagnose(detection, "/tmp/data", DetectorSettings{}, platform::systemClock(), out, nullptr);
        EXPECT_NE(out.str().find("microphone:       idle  apps:  (the sound server gave no answer within 0.5 s)\n"),
                  std::string::npos)
            << out.str();
    }
    close(listener);
    std::filesystem::remove_all(dir);
}
