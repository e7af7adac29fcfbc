/*
 * Declares a keeper of idle holds, where hold() returns an id for release(), or 0 on failure.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Tamboro/App/Services/KeepAwake.hpp"

namespace plumi {

// logind idle inhibitors, one per hold.
class LogindKeepAwake final : public app::KeepAwake {
public:
    LogindKeepAwake();
    ~LogindKeepAwake() override;
    std::uint32_t hold(const std::string& name) override;
    void release(std::uint32_t id) override;

private:
    // Complete only in the source file, which therefore defines the destructor.
    struct Holds;
    std::unique_ptr<Holds> holds_;
};

}  // namespace plumi
