#pragma once

// What a tool leaves behind when a signal ends it: its private scratch
// folders and half-written files. Paths registered here are removed, and
// child processes registered here are killed, when SIGINT, SIGTERM, SIGHUP
// or SIGQUIT arrives. The quit signals have one owner (QuitSignals): in the
// app it then saves and quits as usual; without the app's loop the signal
// then ends the process as it would have. The clean-up does only what is
// safe inside a signal handler: system calls, no memory.
// (SIGKILL cannot be caught: a half-written file then stays under its
// temporary name, never under its final one.)

#include <sys/types.h>

#include <filesystem>

namespace plumi::platform {

class SignalCleanup {
public:
    // Removes `path` (a file, or a folder with everything in it) if a signal
    // ends the process while this lives. Nothing is registered for a path
    // too long to keep, or once every slot is taken.
    explicit SignalCleanup(const std::filesystem::path& path);
    // Kills `child` (SIGKILL, then reaps it) first, so it writes nothing more.
    explicit SignalCleanup(pid_t child);
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

    // Whether the path or child is covered.
    bool registered() const { return slot_ >= 0; }

private:
    int slot_ = -1;
};

// Removes `path` with everything in it using system calls only (safe in a
// signal handler); links are removed, never followed.
void removeTreeNow(const char* path);

// Kills and reaps every registered child, then removes every registered
// path. Safe inside a signal handler; run by the quit-signal owner.
void runSignalCleanups();

}  // namespace plumi::platform
