#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

// What the features ask of the classroom window the session holds: the live
// window or the recorded-lesson room, each implementing all of it (what a
// window has not does nothing there). Called through this, a renamed
// operation breaks the build instead of a lesson. The window registers itself
// where it becomes the session's main window and leaves when it stops being
// it or goes. Main thread only.
class IClassroomWindow {
public:
    // The registered window while it is the session's main window, else null.
    static IClassroomWindow* current();
    // The same window as a QObject, for connection contexts; null likewise.
    static QObject* currentObject();
    // `object` is the window itself; a later call replaces the earlier one.
    static void setCurrent(IClassroomWindow* window, QObject* object);
    // Forgets `window` when it is the registered one.
    static void clearCurrent(const IClassroomWindow* window);
    // The registered window when it is the live classroom, else null.
    static IClassroomWindow* live();

    // Connects `signal` of `sender` to `call(window, arguments...)` on the
    // registered window, for as long as both live; an empty connection
    // without a window.
    template <typename Sender, typename Signal, typename Call>
    static QMetaObject::Connection connectToCurrent(const Sender* sender, Signal signal, Call call,
                                                    Qt::ConnectionType type = Qt::AutoConnection) {
        IClassroomWindow* window = current();
        if (!sender || !window) return {};
        return QObject::connect(
            sender, signal, currentObject(),
            [window, call](auto... arguments) { call(window, arguments...); }, type);
    }

    virtual ~IClassroomWindow();

    // The live classroom (true) or the recorded-lesson room (false).
    virtual bool isLiveClassroom() const = 0;

    // Tips and chat.
    virtual void showCenterTip(const QString& text) = 0;
    // Whether the user is muted on their own; false without a mute state.
    virtual bool isUserChatMuted(const QString& userId) const = 0;
    // -1 without a mute state, 1 when the user's chat is forbidden, else 0.
    virtual int userChatState(const QString& userId, const QString& tutorId) const = 0;
    virtual void showChatEmotionPanel(bool show) = 0;

    // The video PK: the courseware area (null before it is built), the help
    // button, the dialogs a PK closes, and the size picked to start one.
    virtual QWidget* coursewareArea() const = 0;
    virtual void setHelpButtonInactive(bool inactive) = 0;
    virtual void closeRedPacketsDialog() = 0;
    virtual void closeBlackBoard() = 0;
    virtual void onPKPrepare(int pvpCount) = 0;

    // What the tiles and the student rows report.
    virtual void onUserPraise(QString userId, int groupSeq, QString moveType, QPoint pos,
                              QString praiseType = QStringLiteral("THUMB_UP")) = 0;
    virtual void onOpenUserMic(QString userId) = 0;

    // The group room's confirmation and its chosen students.
    virtual void onApplyRoomConfirmed(bool confirmed) = 0;
    virtual void onOpenGroupRoom(QStringList userIds) = 0;

    // The tool windows the tool bars and the study-room windows open; false
    // closes.
    virtual void showMusterRoster(bool show) = 0;
    virtual void showStudyTaskSetting(bool show) = 0;
    virtual void showMicroLectureSetting(bool show) = 0;

    // Back to the class from an AI lesson's backup player.
    virtual void onBackToClassOut() = 0;
    // A page reported the login token expired.
    virtual void reportTokenExpired() = 0;

    // The recorded-lesson room's answer marks: a question started, ended.
    virtual void onAnswerStart() = 0;
    virtual void onAnswerEnd() = 0;
};

// A classroom window without the live lesson's tools (chat, video PK, group
// room, stage, self-study tasks, roster, answer marks): every operation does
// nothing and answers false, -1 or null. The recorded-lesson room builds on it
// and overrides what it has.
class CInertClassroomWindow : public IClassroomWindow {
public:
    bool isLiveClassroom() const override { return false; }
    void showCenterTip(const QString&) override {}
    bool isUserChatMuted(const QString&) const override { return false; }
    int userChatState(const QString&, const QString&) const override { return -1; }
    void showChatEmotionPanel(bool) override {}
    QWidget* coursewareArea() const override { return nullptr; }
    void setHelpButtonInactive(bool) override {}
    void closeRedPacketsDialog() override {}
    void closeBlackBoard() override {}
    void onPKPrepare(int) override {}
    void onUserPraise(QString, int, QString, QPoint, QString) override {}
    void onOpenUserMic(QString) override {}
    void onApplyRoomConfirmed(bool) override {}
    void onOpenGroupRoom(QStringList) override {}
    void showMusterRoster(bool) override {}
    void showStudyTaskSetting(bool) override {}
    void showMicroLectureSetting(bool) override {}
    void onBackToClassOut() override {}
    void reportTokenExpired() override {}
    void onAnswerStart() override {}
    void onAnswerEnd() override {}
};
