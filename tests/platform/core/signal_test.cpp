// The signal: slots in connection order, connections that disconnect when they go, and emits
// that slots change while they run.
#include "platform/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using platform::Connection;
using platform::Signal;

TEST(Signal, CallsSlotsInConnectionOrderUntilTheirConnectionsGo) {
    Signal<int> s;
    std::vector<int> calls;
    Connection a = s.connect([&](int v) { calls.push_back(100 + v); });
    std::optional<Connection> b = s.connect([&](int v) { calls.push_back(200 + v); });
    Connection c = s.connect([&](int v) { calls.push_back(300 + v); });
    s.emit(1);
    EXPECT_EQ(calls, (std::vector{101, 201, 301}));
    EXPECT_EQ(s.size(), 3u);

    calls.clear();
    a.disconnect();
    a.disconnect(); // twice: nothing more
    b.reset();      // destroyed: disconnected
    EXPECT_FALSE(a.connected());
    s.emit(2);
    EXPECT_EQ(calls, (std::vector{302}));
    EXPECT_EQ(s.size(), 1u);

    // Moved, the connection keeps the slot; the one moved from holds nothing.
    Connection moved = std::move(c);
    EXPECT_TRUE(moved.connected());
    EXPECT_FALSE(c.connected());
    c.disconnect();
    EXPECT_EQ(s.size(), 1u);
    // Assigned over, it lets go of the slot it had.
    moved = s.connect([&](int v) { calls.push_back(400 + v); });
    calls.clear();
    s.emit(3);
    EXPECT_EQ(calls, (std::vector{403}));
}

TEST(Signal, ConnectsAMethodOfAnObject) {
    struct Counter {
        int total = 0;
        void add(int v, const int& w) { total += v * w; }
    } counter;
    Signal<int, const int&> s;
    Connection c = s.connect<&Counter::add>(counter);
    const int three = 3;
    s.emit(2, three);
    EXPECT_EQ(counter.total, 6);
}

TEST(Signal, SlotsThatChangeTheListWhileItEmits) {
    const struct {
        const char* what;
        int disconnects; // which connection the first slot drops (-1 none, 3 all, by clear())
        bool connectsAnother;
        std::vector<int> first, second; // what two emits call
    } cases[] = {
        {"a slot that disconnects itself still ends its call", 0, false, {0, 1, 2}, {1, 2}},
        {"a later slot disconnected before its turn is not called", 2, false, {0, 1}, {0, 1}},
        {"clear() while emitting calls nobody after", 3, false, {0}, {}},
        {"a slot connected meanwhile waits for the next emit", -1, true, {0, 1, 2}, {0, 1, 2, 9}},
    };
    for (const auto& c : cases) {
        Signal<> s;
        std::vector<int> calls;
        std::vector<Connection> connections(3);
        Connection late;
        bool done = false;
        connections[0] = s.connect([&] {
            calls.push_back(0);
            if (done) return;
            done = true;
            if (c.disconnects == 3)
                s.clear();
            else if (c.disconnects >= 0)
                connections[c.disconnects].disconnect();
            if (c.connectsAnother) late = s.connect([&] { calls.push_back(9); });
        });
        connections[1] = s.connect([&] { calls.push_back(1); });
        connections[2] = s.connect([&] { calls.push_back(2); });
        s.emit();
        EXPECT_EQ(calls, c.first) << c.what;
        calls.clear();
        s.emit();
        EXPECT_EQ(calls, c.second) << c.what;
    }
}

TEST(Signal, ASlotMayEmitAgainAndDisconnectDuringTheInnerEmit) {
    Signal<int> s;
    std::vector<int> calls;
    Connection inner;
    Connection outer = s.connect([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) s.emit(1);
    });
    inner = s.connect([&](int depth) {
        calls.push_back(10 + depth);
        inner.disconnect(); // in the inner emit: the outer one must not call it again
    });
    s.emit(0);
    EXPECT_EQ(calls, (std::vector{0, 1, 11}));
    EXPECT_EQ(s.size(), 1u);
}

TEST(Signal, ConnectionsAndSignalsEndInEitherOrder) {
    Connection survivor;
    int calls = 0;
    {
        Signal<> s;
        survivor = s.connect([&] { ++calls; });
        s.emit();
    }
    EXPECT_FALSE(survivor.connected()) << "the signal has ended";
    survivor.disconnect(); // and disconnecting now touches nothing

    // A slot that ends the signal it is called by: the emit finishes safely.
    calls = 0;
    auto owned = std::make_unique<Signal<>>();
    Connection first = owned->connect([&] {
        ++calls;
        owned.reset();
    });
    Connection second = owned->connect([&] { ++calls; });
    owned->emit();
    EXPECT_EQ(calls, 1) << "the slot after the one that ended the signal is not called";
    EXPECT_FALSE(first.connected());
}

} // namespace
