#pragma once

// Holds off idle sleep (during a long break): a logind idle inhibitor, held
// for as long as the object lives.

#include <memory>
#include <string>

namespace plumi {

class KeepAwake {
public:
    // Nothing when logind cannot be asked or says no.
    static std::unique_ptr<KeepAwake> hold(const std::string& why, const std::string& busAddress = "");
    ~KeepAwake();
    KeepAwake(const KeepAwake&) = delete;
    KeepAwake& operator=(const KeepAwake&) = delete;

private:
    explicit KeepAwake(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace plumi
