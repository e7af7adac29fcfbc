// One smart-pause detection pass over a /proc of 300 processes (the goal:
// under 5 ms). The tree has a camera device; a pass reads every process's open
// files only after the device was opened or closed, which the full-scan
// benchmark measures on its own. There is no display, sound server or bus.

#include <benchmark/benchmark.h>

#include "../Tests/Sensing/FakeProcTree.hpp"
#include "PlumiCore/Sensing/SmartPauseRules.hpp"
#include "Tamboro/System/Sensing/LinuxSensors.hpp"

using namespace plumi;
using plumi::testing::FakeProcess;
using plumi::testing::FakeProcTree;

namespace {

constexpr int processCount = 300;

void populate(FakeProcTree& tree, bool cameraInUse) {
    tree.addCamera();
    tree.addCaptureDevice(0, "PCH", "SETUP");
    for (int i = 0; i < 60; ++i) {
        tree.addDesktopEntry("org.example.App" + std::to_string(i) + ".desktop",
                             "[Desktop Entry]\nType=Application\nName=App " + std::to_string(i) +
                                 "\nExec=/usr/bin/app" + std::to_string(i) + " %U\nCategories=Utility;\n");
    }
    for (int i = 0; i < processCount; ++i) {
        FakeProcess p;
        p.pid = 1000 + i;
        p.exe = "/usr/bin/app" + std::to_string(i % 90);
        p.args = {p.exe, "--flag"};
        p.comm = "app" + std::to_string(i % 90);
        // A spread of open files, from small daemons to big GUI apps (25 on average).
        p.fds.clear();
        const int files = 5 + (i * 7) % 41;
        for (int f = 0; f < files; ++f)
            p.fds.push_back(f % 3 == 0 ? "/dev/null" : "socket:[" + std::to_string(f) + "]");
        if (cameraInUse && i == processCount - 1) p.fds.push_back(tree.videoPath());
        tree.add(p);
    }
}

LinuxSensorsConfig configFor(const FakeProcTree& tree) {
    LinuxSensorsConfig config;
    config.procRoot = tree.proc;
    config.devRoot = tree.dev;
    config.usePulse = false;  // the ALSA fallback is read instead
    config.useX11 = false;
    config.useBus = false;
    config.applicationFolders = std::vector<std::filesystem::path>{tree.applications};
    return config;
}

void pass(benchmark::State& state, bool cameraInUse) {
    FakeProcTree tree;
    populate(tree, cameraInUse);
    LinuxSensors sensors(configFor(tree), nullptr);
    SmartPauseRules detector(sensors, nullptr);
    DetectorSettings settings;
    settings.meetingUsesCamera = true;
    for (auto _ : state) {
        auto activity = detector.poll(settings, Time{});
        benchmark::DoNotOptimize(activity);
    }
    if (detector.status().cameraInUse != cameraInUse) state.SkipWithError("camera reading is wrong");
}

void BM_DetectorPoll(benchmark::State& state) { pass(state, false); }
// What a pass costs after a video device was opened or closed.
void BM_CameraFullScan(benchmark::State& state) {
    FakeProcTree tree;
    populate(tree, false);
    ProcFs proc(tree.proc);
    for (auto _ : state) benchmark::DoNotOptimize(proc.anyProcessHolds(tree.videoPath()));
}
// A running camera also looks for a call app among all running apps.
void BM_DetectorPollCameraInUse(benchmark::State& state) { pass(state, true); }

}  // namespace

BENCHMARK(BM_DetectorPoll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetectorPollCameraInUse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CameraFullScan)->Unit(benchmark::kMicrosecond);
