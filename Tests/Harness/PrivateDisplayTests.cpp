// The tests' private X server takes every client, however they come: a
// client that leaves must not make the server turn the next one away (an
// app a test starts would quit, "can't open display", and the test fail
// or need a second start).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "Support/Needs.hpp"
#include "Support/PrivateDisplay.hpp"

TEST(PrivateDisplay, TakesEveryClientThatComesAfterAnotherLeft) {
    testsupport::PrivateDisplay display;
    TESTS_NEED(display.start(), "Xvfb (Debian package xvfb)");
    // A server that resets when its last client leaves turns away about
    // one in twenty of the clients that come next, or keeps one waiting
    // for good: hundreds show it.
    std::atomic<int> refused = 0, opened = 0;
    auto clients = std::async(std::launch::async, [&] {
        for (int i = 0; i < 300; ++i) {
            _XDisplay* client = XOpenDisplay(display.name().c_str());
            if (client == nullptr) {
                ++refused;
                continue;
            }
            ++opened;
            XCloseDisplay(client);
        }
    });
    const bool ended = clients.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // A client kept waiting lets go when the server goes.
    if (!ended) display.stop();
    clients.wait();
    EXPECT_TRUE(ended) << "a client was kept waiting after " << opened << " came and went";
    EXPECT_EQ(refused, 0) << "of 300 clients, each coming after the one before left";
}
