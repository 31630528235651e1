/*
 * Checks what a Delegate guarantees when its subscriber list changes while it is being invoked,
 * and that an EventHook passes its arguments to listeners added at run time. The subscribers
 * themselves do the adding and removing, so the list is edited in the middle of a dispatch.
 */
#include <gtest/gtest.h>

#include "engine/core/Delegate.h"
#include "engine/core/EventHook.h"

using namespace engine;

TEST(Delegate, SubscribersAddedDuringDispatchWaitForTheNextInvoke) {
    Delegate<int> d;
    std::vector<int> calls;
    d.add([&](int v) {
        calls.push_back(v);
        if (calls.size() == 1)
            for (int i = 0; i < 50; ++i) d.add([&](int w) { calls.push_back(100 + w); });  // forces growth
    });
    d.invoke(1);
    EXPECT_EQ(calls, std::vector<int>{1});
    d.invoke(2);
    // The first subscriber runs again but its size test now fails, so the second invoke adds 1 +
    // 50 calls to the one already recorded.
    EXPECT_EQ(calls.size(), 2u + 50u);
}

TEST(Delegate, SubscriberRemovedDuringDispatchIsNotCalledAgain) {
    Delegate<> d;
    int first = 0, second = 0;
    SubscriptionId secondId = 0;
    d.add([&] {
        ++first;
        d.remove(secondId);
    });
    secondId = d.add([&] { ++second; });
    d.invoke();
    d.invoke();
    // On the second invoke this subscriber removes an id that is already gone, which has to be
    // harmless.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(d.size(), 1u);
}

TEST(Delegate, ASubscriberMayRemoveItself) {
    Delegate<> d;
    int calls = 0;
    SubscriptionId id = 0;
    id = d.add([&] {
        ++calls;
        d.remove(id);
    });
    d.invoke();
    d.invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(d.empty());
}

TEST(EventHook, RunTimeListenersReceiveTheArguments) {
    EventHook<int, std::string> hook;
    std::string seen;
    const SubscriptionId id = hook.addListener([&](int n, std::string s) { seen += std::to_string(n) + s; });
    hook.invoke(3, "x");
    hook.removeListener(id);
    hook.invoke(4, "y");
    EXPECT_EQ(seen, "3x");
    EXPECT_TRUE(hook.empty());
}
