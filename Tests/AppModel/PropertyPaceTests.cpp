// The property rows' pace: while nothing happens, the tick announces only
// properties whose row says the moment writes them. Every row the tick
// touches is checked, so a property added later is covered by its row alone.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Support/FakesWorld.hpp"
#include "Tamboro/App/ModelProperty.hpp"

namespace plumi {
namespace propertypace {

TEST(PropertyPace, BareTicksAnnounceOnlyWhatTheMomentWrites) {
    fakes::World w;
    // The first break is twenty minutes off.
    AppModel& m = w.startWelcomed(PlumiSettings{});
    // The first ticks roll the model to the clock's day and greet it.
    w.ticks(10);
    std::set<ModelProperty> heard;
    const auto subscription = m.registrar().subscribe([&](ModelProperty property) { heard.insert(property); });
    w.ticks(40);
    m.registrar().unsubscribe(subscription);
    ASSERT_FALSE(heard.empty()) << "the ticks announced nothing: the test tells nothing";
    for (ModelProperty property : heard) {
        EXPECT_TRUE(momentProperties.contains(property))
            << "property " << static_cast<int>(property) << " is written by a bare tick";
    }
}

}  // namespace propertypace
}  // namespace plumi
