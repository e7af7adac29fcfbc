/*
 * Keeps at most one provider in use, choosing at construction and again on each provider's change
 * call; reads go to that provider, or to `NoActivitySource` when there is none.
 */
#include "Platform/Shell/FollowingActivitySource.hpp"

namespace plumi::platform {

FollowingActivitySource::FollowingActivitySource(SessionKind session,
                                                 std::vector<std::unique_ptr<IdleProvider>> providers,
                                                 std::function<std::string()> whyNone)
    : session_(session), providers_(std::move(providers)), whyNone_(std::move(whyNone)) {
    for (auto& provider : providers_) provider->setChangeHandler([this] { choose(); });
    // Runs before a switch handler can be set, so this first choice is not reported to one.
    choose();
}

FollowingActivitySource::~FollowingActivitySource() {
    // The handlers capture `this`, and the providers are destroyed only after this body.
    for (auto& provider : providers_) provider->setChangeHandler({});
}

void FollowingActivitySource::choose() {
    std::set<IdleSourceKind> offered;
    for (auto& provider : providers_) {
        const auto kinds = provider->offered();
        offered.insert(kinds.begin(), kinds.end());
    }
    const IdleSourceKind best = bestIdleSource(session_, offered);
    if (best == current_) return;
    // Of several providers offering `best`, the last one listed wins; if none does, this stays
    // null and `read()` falls back.
    IdleProvider* next = nullptr;
    for (auto& provider : providers_)
        if (provider->offered().count(best) != 0) next = provider.get();
    // The old provider is told to stop before the new one starts; a mere change of kind within one
    // provider skips this.
    if (currentProvider_ != nullptr && currentProvider_ != next) currentProvider_->use(IdleSourceKind::none);
    current_ = best;
    currentProvider_ = next;
    if (next != nullptr) next->use(best);
    if (switched_) switched_(best);
}

ActivityReading FollowingActivitySource::read() {
    if (currentProvider_ == nullptr) return NoActivitySource().read();
    return currentProvider_->read(current_);
}

std::string FollowingActivitySource::whyNone() const {
    if (current_ != IdleSourceKind::none || !whyNone_) return {};
    return whyNone_();
}

}  // namespace plumi::platform
