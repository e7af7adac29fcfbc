#pragma once

// The child side of a helper process the tests start (a display server, a
// bus): it goes when the test process goes, its chatter is dropped, and it
// becomes `program` or leaves with 127.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>

namespace testsupport {

// Call only in the child, right after fork().
[[noreturn]] inline void becomeQuietChild(const std::string& program, char* const argv[]) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
        ::dup2(devnull, STDOUT_FILENO);
        ::dup2(devnull, STDERR_FILENO);
    }
    ::execv(program.c_str(), argv);
    ::_exit(127);
}

}  // namespace testsupport
