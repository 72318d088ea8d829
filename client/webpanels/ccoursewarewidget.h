#pragma once

#include "ipagesink.h"
#include "pagebridge.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QMoveEvent;
class QResizeEvent;

// The classroom's courseware and whiteboard page in a web view, tied to the
// client: it answers the page's own requests (log-in data, tracking, page
// totals and turns, the learning-platform question, the door exam, the
// self-study room, the course players), relays the page's signalling calls
// over the whiteboard channel and carries their acknowledgements and the
// server's page events back. It keeps the question, door-exam and page-total
// state in the session, where the board tool bar, the quiz tools and the
// group rooms read it. Main thread.
class CCoursewareWidget : public QWidget {
    Q_OBJECT

public:
    // whiteboardChannel ties the page to signalling (the classroom's page; a
    // recorded-lesson room's page goes without); it never changes.
    CCoursewareWidget(int width, int height, bool whiteboardChannel, QWidget* parent = nullptr);
    ~CCoursewareWidget() override;

    void releaseWebView();
    void setWebViewVisible(bool visible);
    void loadUrl(const QString& url);
    void reload();
    void sendLessonStateToJs();
    void sendIssueExamPaperToJs(const QString& data);
    void sendCloseExamToJs();
    void sendStartSelfStudyRoomToJs(int studyRoomId, int microLessonId, int studyExamId);
    // The classroom's theme hook; the page keeps its own look.
    void updateTheme();

    // A door exam has started: the teacher's running random selection and
    // competitive answer are closed on the server.
    static void closeToolsForExam();

    IPageSink* webView() const { return m_webView; }
    QStringList callbackActions() const { return m_callbackActions; }
    bool whiteboardChannel() const { return m_whiteboardChannel; }

public slots:
    void onSendPaletteMessage(QString eventType, QString msg);
    void onSendJsMessageToWebView(QString action, QString data);
    void onLoadEnd(bool bOK);
    void onOrxPageNoGet(int pageNum);
    void onPptSwitchPage(int pageNum);
    void onReceivedWebViewMessage(const QString& method, const QString& action,
                                  const QString& data);
    void onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                              const QString& data, const QString& msgUuid,
                                              const int& withoutCallback);
    void onReceivedWhiteboardDataAck(QString eventName, QString strJson, QString msgId);
    void onReceivedWhiteboardDataEvent(QString eventName, QString strJson);

signals:
    void sigOrxPageNoGet(int pageNum);
    void sigPptSwitchPage(int pageNum);
    void sigGetCurrentPalettMsg();
    void sigLoadEnd(bool ok);
    void sigClassroomExamStatusChanged();
    void sigClassroomExamAction(QString action, QString msgUuid);
    void sigLoadDefaultCourse();
    void sigSelfStudyRoomStatusChanged(bool isInSelfStudyRoom);
    void sigCloseAnswerRank();
    // Declared for the page's callers; nothing raises it.
    void sigTokenExpired();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    using Data = PageBridge::Data;

    static const std::vector<PageBridge::Action<CCoursewareWidget>>& pageActions();
    void notifyGlobalRect();

    void applyStudyRoomBasicInfo(const QString& json);
    void applyStudyRoomModeAction(const QString& action, const QString& data);
    void storeOrxQuestion(const Data& data);

    // The page's own requests, one per row of its table.
    void onOrxCoursePageTotal(const Data& data);
    void onGetDefaultCourse(const Data& data);
    void onQueryCourseResource(const Data& data);
    void onStudentOrxQuestionDone(const Data& data);
    void onTeacherOrxQuestionClose(const Data& data);
    void onOpenPlayer(const Data& data);
    void onClosePlayer(const Data& data);
    void onStartMicroLessonPlayer(const Data& data);
    void onEndMicroLessonPlayer(const Data& data);
    void onPptSwitchPageAction(const Data& data);
    void onDoorExamStart(const Data& data);
    void onDoorExamCompleted(const Data& data);
    void onDoorExamEnd(const Data& data);
    void onOrxIsDoAnswer(const Data& data);
    void onTeacherOrxQuestionStart(const Data& data);
    void onEndOrxSingleQuestion(const Data& data);
    void onIsDoorExaming(const Data& data);
    void onEndSelfStudyRoom(const Data& data);
    void onCloseSelfStudyRoom(const Data& data);

    QWidget* m_container = nullptr;
    QPointer<IPageSink> m_webView;
    // Every signalling action the page has sent with a callback; grows only.
    QStringList m_callbackActions;
    bool m_whiteboardChannel;
};
