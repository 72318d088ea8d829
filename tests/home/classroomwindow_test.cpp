// The classroom window the features reach: the one registered while it is
// the session's main window, and the connections made to it.
#include "classroomwindowdouble.h"
#include "iclassroomwindow.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace {

class Reporter : public QObject {
    Q_OBJECT
signals:
    void said(QString text);
};

TEST(ClassroomWindowRegistry, FollowsTheSessionsMainWindow) {
    EXPECT_EQ(IClassroomWindow::current(), nullptr);
    {
        TestClassroomWindow room;
        EXPECT_EQ(IClassroomWindow::current(), &room);
        EXPECT_EQ(IClassroomWindow::currentObject(), &room);
        // A recorded-lesson room is no live classroom.
        EXPECT_EQ(IClassroomWindow::live(), nullptr);
        // Another main window (a home window) holds no classroom, until the
        // room is the main window again.
        QWidget other;
        CKtVoCore::instance()->m_mainWindow = &other;
        EXPECT_EQ(IClassroomWindow::current(), nullptr);
        EXPECT_EQ(IClassroomWindow::currentObject(), nullptr);
        CKtVoCore::instance()->m_mainWindow = &room;
        EXPECT_EQ(IClassroomWindow::current(), &room);
        // Clearing another window leaves it.
        CAulinMainWindow live;
        EXPECT_EQ(IClassroomWindow::live(), &live);
        IClassroomWindow::clearCurrent(&room);
        EXPECT_EQ(IClassroomWindow::current(), &live);
        IClassroomWindow::clearCurrent(&live);
        EXPECT_EQ(IClassroomWindow::current(), nullptr);
        IClassroomWindow::setCurrent(&room, &room);
        CKtVoCore::instance()->m_mainWindow = &room;
    }
    // Gone with the window.
    EXPECT_EQ(IClassroomWindow::current(), nullptr);
    EXPECT_EQ(CKtVoCore::instance()->mainWindow(), nullptr);
}

TEST(ClassroomWindowRegistry, ConnectionsReachTheWindowWhileItLives) {
    Reporter sender;
    auto tip = [](IClassroomWindow* window, QString text) { window->showCenterTip(text); };
    // Without a window nothing is connected.
    EXPECT_FALSE(IClassroomWindow::connectToCurrent(&sender, &Reporter::said, tip));

    auto room = std::make_unique<TestClassroomWindow>();
    EXPECT_TRUE(
        IClassroomWindow::connectToCurrent(&sender, &Reporter::said, tip, Qt::QueuedConnection));
    emit sender.said(QStringLiteral("first"));
    EXPECT_TRUE(room->centerTips.isEmpty());
    QCoreApplication::sendPostedEvents(room.get(), QEvent::MetaCall);
    EXPECT_EQ(room->centerTips, QList<QString>{QStringLiteral("first")});
    // A call still queued when the window goes is dropped with it.
    emit sender.said(QStringLiteral("second"));
    room.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    emit sender.said(QStringLiteral("third"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(IClassroomWindow::current(), nullptr);
}

}  // namespace

#include "classroomwindow_test.moc"
