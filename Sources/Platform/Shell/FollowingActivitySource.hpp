#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Shell/ActivitySource.hpp"
#include "Platform/Shell/IdleProvider.hpp"
#include "Platform/Shell/IdleSourceChoice.hpp"

namespace plumi::platform {

// Reads from the best source its providers offer for the session, and
// chooses again whenever one of them says its sources changed: a desktop
// service that starts after the app is taken up, one that goes away is
// left for the next best, without a restart.
class FollowingActivitySource final : public ActivitySource {
public:
    // `whyNone` says why nothing can be used, asked only when nothing is.
    FollowingActivitySource(SessionKind session, std::vector<std::unique_ptr<IdleProvider>> providers,
                            std::function<std::string()> whyNone);
    ~FollowingActivitySource() override;
    FollowingActivitySource(const FollowingActivitySource&) = delete;
    FollowingActivitySource& operator=(const FollowingActivitySource&) = delete;

    ActivityReading read() override;
    const char* sourceName() const override { return idleSourceName(current_); }
    std::string whyNone() const override;
    bool seesKeys() const override { return currentProvider_ != nullptr && currentProvider_->seesKeys(current_); }

    IdleSourceKind current() const { return current_; }
    // Told after every change of source, with the new one.
    void setSwitchHandler(std::function<void(IdleSourceKind)> switched) { switched_ = std::move(switched); }

private:
    void choose();

    SessionKind session_;
    std::vector<std::unique_ptr<IdleProvider>> providers_;
    std::function<std::string()> whyNone_;
    std::function<void(IdleSourceKind)> switched_;
    IdleSourceKind current_ = IdleSourceKind::none;
    IdleProvider* currentProvider_ = nullptr;
};

}  // namespace plumi::platform
