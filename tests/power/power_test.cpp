// Listeners of the power notices through the hook.
#include "power.h"

#include <gtest/gtest.h>

#include <QList>

namespace Power = KtVoPlatform::Power;

TEST(PowerNotices, EveryListenerHearsEachDeliveredEvent) {
    Power::setSystemNoticesEnabled(false);
    QList<int> a, b;
    const int idA = Power::addListener([&](int e) { a.append(e); });
    const int idB = Power::addListener([&](int e) { b.append(e); });
    EXPECT_GT(idA, 0);
    EXPECT_NE(idA, idB);
    EXPECT_FALSE(Power::systemNoticesConnected());

    Power::deliver(Power::kSuspend);
    Power::deliver(Power::kResumeAutomatic);
    EXPECT_EQ(a, (QList<int>{Power::kSuspend, Power::kResumeAutomatic}));
    EXPECT_EQ(b, a);

    Power::removeListener(idA);
    Power::deliver(Power::kSuspend);
    EXPECT_EQ(a.size(), 2);
    EXPECT_EQ(b.size(), 3);
    Power::removeListener(idB);
}

TEST(PowerNotices, AListenerMayRemoveItselfWhileTold) {
    Power::setSystemNoticesEnabled(false);
    int calls = 0;
    int id = 0;
    id = Power::addListener([&](int) {
        ++calls;
        Power::removeListener(id);
    });
    QList<int> other;
    const int otherId = Power::addListener([&](int e) { other.append(e); });
    Power::deliver(Power::kSuspend);
    Power::deliver(Power::kSuspend);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other.size(), 2);
    Power::removeListener(otherId);
}
