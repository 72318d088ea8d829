// The video PK gate the stage control and the tiles read: no PK until the PK
// manager is made, then the manager's answers. Each case needs a process of
// its own (the manager, once made, stays registered).
#include "videopkgate.h"
#include "cvideopkmanager.h"
#include "testvideopkgate.h"

#include <gtest/gtest.h>

namespace {

void expectNoPK(IVideoPKGate* gate) {
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isPKMode());
    EXPECT_FALSE(gate->isPKInProgress());
    EXPECT_FALSE(gate->isPKBegin());
    EXPECT_FALSE(gate->isPKResultShown());
    EXPECT_FALSE(gate->isUserInPK(QStringLiteral("a")));
    EXPECT_FALSE(gate->isPointInPKPanel(QPoint(10, 10)));
    EXPECT_EQ(gate->getPKId(), -1);
}

bool managerMade() {
    return dynamic_cast<CVideoPKManager*>(IVideoPKGate::current()) != nullptr;
}

}  // namespace

TEST(VideoPKGate, NoManagerMadeMeansNoPK) {
    if (managerMade()) GTEST_SKIP() << "the PK manager was made earlier in this process";
    expectNoPK(IVideoPKGate::current());
    IVideoPKGate::current()->matchDropSeat(QRect(1, 2, 3, 4));
    expectNoPK(IVideoPKGate::current());
    IVideoPKGate::unregisterGate(nullptr);
    expectNoPK(IVideoPKGate::current());
}

TEST(VideoPKGate, TheManagerAnswersOnceMade) {
    if (managerMade()) GTEST_SKIP() << "the PK manager was made earlier in this process";
    CVideoPKManager* pk = CVideoPKManager::instance();
    IVideoPKGate* gate = IVideoPKGate::current();
    // The gate is the manager itself: its state answers (StudentParts) hold here.
    EXPECT_EQ(gate, static_cast<IVideoPKGate*>(pk));
    pk->setPKState(CVideoPKManager::RUNNING);
    EXPECT_TRUE(gate->isPKInProgress());
    pk->setPKId(31);
    EXPECT_EQ(gate->getPKId(), 31);
    // Without a stage the stored seat stays as it was.
    gate->matchDropSeat(QRect(1, 2, 3, 4));
    bool left = false;
    int seat = -1;
    pk->getDropSeat(left, seat);
    EXPECT_TRUE(left);
    EXPECT_EQ(seat, 0);
    pk->resetPK();
    expectNoPK(gate);
}

TEST(VideoPKGate, TheLastRegistrationHoldsUntilItLeaves) {
    CVideoPKManager* pk = CVideoPKManager::instance();
    KtVoTest::TestVideoPKGate other;
    other.begun = true;
    IVideoPKGate::registerGate(&other);
    EXPECT_EQ(IVideoPKGate::current(), &other);
    EXPECT_TRUE(IVideoPKGate::current()->isPKBegin());
    IVideoPKGate::unregisterGate(pk);  // not the registered one: nothing changes
    EXPECT_EQ(IVideoPKGate::current(), &other);
    IVideoPKGate::current()->matchDropSeat(QRect());
    EXPECT_EQ(other.matched, 1);
    IVideoPKGate::unregisterGate(&other);
    expectNoPK(IVideoPKGate::current());
    IVideoPKGate::registerGate(pk);
}
