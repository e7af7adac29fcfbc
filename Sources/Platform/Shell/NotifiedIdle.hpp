#pragma once

#include <optional>

namespace plumi::platform {

// The idle time as a compositor tells it: only that the user has been idle
// for `timeout` seconds ("idled") and that input came again ("resumed").
// While idled the time is the timeout plus the time since the notice; before
// the first notice and after "resumed" it is 0.
class NotifiedIdle {
public:
    explicit NotifiedIdle(double timeoutSeconds) : timeout_(timeoutSeconds) {}

    void idled(double now) {
        if (!idledAt_) idledAt_ = now;
    }
    void resumed() { idledAt_.reset(); }
    double seconds(double now) const {
        if (!idledAt_) return 0;
        const double since = now - *idledAt_;
        return timeout_ + (since > 0 ? since : 0);
    }
    double timeout() const { return timeout_; }

private:
    double timeout_;
    std::optional<double> idledAt_;
};

}  // namespace plumi::platform
