#pragma once

// Holds off idle sleep (during a long break): a logind idle inhibitor, held
// for as long as the object lives.

#include <memory>
#include <string>

namespace plumi {

class IdleHold {
public:
    // Nothing when logind cannot be asked or says no.
    static std::unique_ptr<IdleHold> hold(const std::string& why, const std::string& busAddress = "");
    ~IdleHold();
    IdleHold(const IdleHold&) = delete;
    IdleHold& operator=(const IdleHold&) = delete;

private:
    explicit IdleHold(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace plumi
