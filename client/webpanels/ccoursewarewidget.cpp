#include "ccoursewarewidget.h"

#include "api/ktnetworkrequest.h"
#include "cblackboardmanager.h"
#include "ccompetitiveanswermanager.h"
#include "cgrouproommanager.h"
#include "core/csocketcontrol.h"
#include "core/signaleventtype.h"
#include "crandomselectionmanager.h"
#include "cstudyroommanager.h"
#include "net/logredaction.h"
#include "ossuploadinfo.h"
#include "session/ktvocore.h"
#include "uifeatures.h"
#include "voclientshell.h"
#include "webviewrectobservermanager.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMoveEvent>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QVariantMap>

#include <limits>

namespace {

constexpr const char* kCoursewareOwner = "CCoursewareWidget";
constexpr int kCoursewareLoggedChars = 200;

const QString kStudyRoomModeAction = QStringLiteral("studyroom_mode_stu");
const QString kDoorExamAction = QStringLiteral("doorexam_");

// Page data in a log line: short, one line, no token.
QString logged(const QString& text) {
    QString shown = KtVoCore::redactAccessToken(text.left(kCoursewareLoggedChars)).simplified();
    if (text.size() > kCoursewareLoggedChars) shown += QStringLiteral("…");
    return shown;
}

QString compactJson(const QVariantList& list) {
    const QJsonDocument doc(QJsonArray::fromVariantList(list));
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

QString indentedJson(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// Why element 4 of a started answer's "data" cannot name the question, or
// empty when it can: [.., .., .., .., [.., {"questionId": text, ...}], ..].
QString questionSlotFault(const QVariantList& answer) {
    if (answer.size() <= 4) return QStringLiteral("no element 4 in \"data\"");
    if (answer.at(4).userType() != QMetaType::QVariantList)
        return QStringLiteral("element 4 of \"data\" is not a list");
    const QVariantList slot = answer.at(4).toList();
    if (slot.size() <= 1 || slot.at(1).userType() != QMetaType::QVariantMap)
        return QStringLiteral("element 4 of \"data\" holds no question object");
    const QVariantMap question = slot.at(1).toMap();
    const auto id = question.constFind(QStringLiteral("questionId"));
    if (id != question.constEnd() && id->userType() != QMetaType::QString)
        return QStringLiteral("the question id is not a text");
    return QString();
}

}  // namespace

CCoursewareWidget::CCoursewareWidget(int width, int height, bool whiteboardChannel, QWidget* parent)
    : QWidget(parent), m_whiteboardChannel(whiteboardChannel) {
    resize(width, height);
    m_container = new QWidget(this);
    m_container->setGeometry(0, 0, width, height);
    m_container->setStyleSheet(QStringLiteral("QWidget{background-color:#EEEEEE;}"));

    CKtVoWebViewConfig config;
    config.showLogo = true;
    config.browserFlag2 = true;
    m_webView = createPageSink(QString(), m_container, config);
    m_webView->view()->setGeometry(0, 0, width, height);

    PageBridge::connectPage(m_webView.data(), this);

    if (m_whiteboardChannel) {
        // Automatic, so direct: the facade raises these on this thread, in
        // the order the server's messages came.
        CSocketControl* socket = CSocketControl::instance();
        connect(socket, &CSocketControl::sigWhiteboardDataAck, this,
                &CCoursewareWidget::onReceivedWhiteboardDataAck);
        connect(socket, &CSocketControl::sigWhiteboardDataEvent, this,
                &CCoursewareWidget::onReceivedWhiteboardDataEvent);
        connect(socket, &CSocketControl::sigClassroomExamStatusChanged, this,
                &CCoursewareWidget::sigClassroomExamStatusChanged, Qt::UniqueConnection);
        // Every exam change, from the server or from the page, closes the
        // tools an exam may not run beside.
        connect(this, &CCoursewareWidget::sigClassroomExamStatusChanged, socket,
                &CCoursewareWidget::closeToolsForExam);
    }

    m_webView->view()->show();
}

// The browser goes first; then no acknowledgement or event may reach a page
// that is going.
CCoursewareWidget::~CCoursewareWidget() {
    releaseWebView();
    disconnect();
    if (m_webView) QObject::disconnect(m_webView, nullptr, this, nullptr);
    if (m_whiteboardChannel)
        QObject::disconnect(CSocketControl::instance(), nullptr, this, nullptr);
}

const std::vector<PageBridge::Action<CCoursewareWidget>>& CCoursewareWidget::pageActions() {
    using PageBridge::Duty;
    using PageBridge::Value;
    constexpr Qt::CaseSensitivity exact = Qt::CaseSensitive;
    constexpr Qt::CaseSensitivity anyCase = Qt::CaseInsensitive;
    using C = CCoursewareWidget;
    // clang-format off
    static const std::vector<PageBridge::Action<C>> kActions = {
        {"onLoadSuccess", exact, {}, Duty::LoginInfo, nullptr},
        {"track", exact, {}, Duty::Track, nullptr},
        // The data is the total as decimal text, not JSON.
        {"orxCoursePageTotal", anyCase, {}, Duty::None, &C::onOrxCoursePageTotal},
        {"getDefaultCourse", anyCase, {}, Duty::None, &C::onGetDefaultCourse},
        {"queryCourseResource", anyCase, {}, Duty::None, &C::onQueryCourseResource},
        {"studentOrxQuestionDone", anyCase,
         {{"questionId", Value::Text}, {"isHistroy", Value::Flag, true},
          {"rightAnswer", Value::Text, true}, {"answerStr", Value::Text, true},
          {"questionTypeId", Value::Number, true}},
         Duty::None, &C::onStudentOrxQuestionDone},
        {"teaherOrxQuestionClose", anyCase, {{"questionId", Value::Text}},
         Duty::None, &C::onTeacherOrxQuestionClose},
        {"openPlayer", exact, {}, Duty::None, &C::onOpenPlayer, true},
        // The hub closes the course players whatever the data says.
        {"closePlayer", exact, {}, Duty::None, &C::onClosePlayer},
        {"start_micro_lesson_player", exact, {}, Duty::None, &C::onStartMicroLessonPlayer, true},
        {"end_micro_lesson_player", exact, {}, Duty::None, &C::onEndMicroLessonPlayer},
        {"pptSwitchPage", exact, {{"pageNo", Value::Number, true}},
         Duty::None, &C::onPptSwitchPageAction},
        {"doorexam_start", exact, {}, Duty::None, &C::onDoorExamStart},
        {"doorexam_completed", exact, {}, Duty::None, &C::onDoorExamCompleted},
        {"doorexam_end", exact, {}, Duty::None, &C::onDoorExamEnd},
        {"toastMsg", exact, {}, Duty::Toast, nullptr},
        {"orxIsDoAnswer", exact, {{"state", Value::Flag, true}, {"data", Value::List, true}},
         Duty::None, &C::onOrxIsDoAnswer},
        {"teaherOrxQuestionStart", exact,
         {{"isHistroy", Value::Flag, true}, {"questionTypeId", Value::Number, true},
          {"questionId", Value::Text, true}},
         Duty::None, &C::onTeacherOrxQuestionStart},
        {"endOrxSingleQuestion", exact, {}, Duty::None, &C::onEndOrxSingleQuestion},
        {"isDoorExaming", exact, {{"data", Value::Flag, true}}, Duty::None, &C::onIsDoorExaming},
        {"endSelfStudyRoom", anyCase, {{"studyRoomId", Value::Number, true}},
         Duty::None, &C::onEndSelfStudyRoom},
        {"closeSelfStudyRoom", anyCase, {{"studyRoomId", Value::Number, true}},
         Duty::None, &C::onCloseSelfStudyRoom},
    };
    // clang-format on
    return kActions;
}

// ---- Operations ---------------------------------------------------------------

void CCoursewareWidget::releaseWebView() {
    if (m_webView) m_webView->releaseWebView();
}

void CCoursewareWidget::setWebViewVisible(bool visible) {
    m_container->setVisible(visible);
}

void CCoursewareWidget::loadUrl(const QString& url) {
    if (m_webView) m_webView->loadUrl(url);
}

void CCoursewareWidget::reload() {
    if (m_webView) m_webView->reload();
}

void CCoursewareWidget::sendLessonStateToJs() {
    if (!m_webView) return;
    const CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    PageBridge::push(m_webView, QStringLiteral("lessonStateChange"),
                     indentedJson({{QStringLiteral("lesson_progress"), course.progress},
                                   {QStringLiteral("lesson_real_stage"), course.realmStage}}));
}

void CCoursewareWidget::sendIssueExamPaperToJs(const QString& data) {
    if (!m_webView || data.isEmpty()) return;
    PageBridge::push(m_webView, QStringLiteral("lssueExamPaper"), data);
}

void CCoursewareWidget::sendCloseExamToJs() {
    if (!m_webView) return;
    PageBridge::push(m_webView, QStringLiteral("closeORXExam"), QString());
}

void CCoursewareWidget::sendStartSelfStudyRoomToJs(int studyRoomId, int microLessonId,
                                                   int studyExamId) {
    const QJsonObject ids{{QStringLiteral("studyRoomId"), studyRoomId},
                          {QStringLiteral("microLessonId"), microLessonId},
                          {QStringLiteral("studyExamId"), studyExamId}};
    PageBridge::push(m_webView, QStringLiteral("startSelfStudyRoom"),
                     indentedJson({{QStringLiteral("data"), ids}}));
}

void CCoursewareWidget::updateTheme() {}

void CCoursewareWidget::closeToolsForExam() {
    CKtVoCore* core = CKtVoCore::instance();
    if (!core->isClassroomExamStarted() || !core->isSelfTeacher()) return;
    CSocketControl* socket = CSocketControl::instance();
    if (CRandomSelectionManager::instance()->isRandomSelectionShown() && core->isSelfClassHolder())
        socket->closeSelector();
    if (CCompetitiveAnswerManager::instance()->isCompetitiveAnswerOpen() &&
        core->isSelfClassHolder())
        socket->closeCompetitiveAnswer();
}

// ---- Slots ----------------------------------------------------------------------

void CCoursewareWidget::onSendPaletteMessage(QString eventType, QString msg) {
    qInfo().noquote() << "CCoursewareWidget in onSendPaletteMessage,eventType:" << eventType
                      << logged(msg);
    PageBridge::push(m_webView, eventType, msg);
    CBlackBoardManager::instance()->switchBlackBoardTool(eventType, msg);
}

void CCoursewareWidget::onSendJsMessageToWebView(QString action, QString data) {
    qInfo().noquote() << "CCoursewareWidget in onSendJsMessageToWebView,eventType:" << action
                      << logged(data);
    PageBridge::push(m_webView, action, data);
}

void CCoursewareWidget::onLoadEnd(bool bOK) {
    qInfo() << "CCoursewareWidget::onLoadEnd-" << bOK;
    emit sigLoadEnd(bOK);
}

void CCoursewareWidget::onOrxPageNoGet(int pageNum) {
    CKtVoCore::instance()->m_courseWareInfo.orxInfo.pageNo = pageNum;
    emit sigOrxPageNoGet(pageNum);
}

void CCoursewareWidget::onPptSwitchPage(int pageNum) {
    emit sigPptSwitchPage(pageNum);
}

void CCoursewareWidget::onReceivedWebViewMessage(const QString& method, const QString& action,
                                                 const QString& data) {
    if (method == PageBridge::kToQt) {
        PageBridge::runAction(*this, pageActions(), kCoursewareOwner, m_webView, action, data);
    } else if (method == PageBridge::kSocket) {
        // A recorded-lesson room's page has no signalling to reach.
        if (!m_whiteboardChannel || !PageBridge::acceptRelay(kCoursewareOwner, action, data))
            return;
        CSocketControl::instance()->whiteboardDataWhithCallback(action, data, QString());
    } else {
        PageBridge::reject(kCoursewareOwner, action,
                           QStringLiteral("no such method: ") + method.left(kCoursewareLoggedChars),
                           data);
    }
}

void CCoursewareWidget::onReceivedWebViewMessageWithCallback(const QString& method,
                                                             const QString& action,
                                                             const QString& data,
                                                             const QString& msgUuid,
                                                             const int& withoutCallback) {
    if (method != PageBridge::kSocket) {
        PageBridge::reject(kCoursewareOwner, action,
                           QStringLiteral("no such method with a callback: ") +
                               method.left(kCoursewareLoggedChars),
                           data);
        return;
    }
    const bool noAck =
        withoutCallback != 0 && CKtVoCore::instance()->m_appConfig.serverConfig.getWhiteboardNoCb();
    if (m_whiteboardChannel) {
        if (!PageBridge::acceptRelay(kCoursewareOwner, action, data)) return;
        CSocketControl* socket = CSocketControl::instance();
        if (noAck) {
            socket->whiteboardDataNoCallback(action, data, msgUuid);
        } else {
            PageBridge::rememberCallbackAction(m_callbackActions, action);
            socket->whiteboardDataWhithCallback(action, data, msgUuid);
        }
        if (action.contains(kStudyRoomModeAction)) applyStudyRoomModeAction(action, data);
        return;
    }
    // Without the channel only the door exam is answered, by the room window.
    if (!action.contains(kDoorExamAction)) return;
    if (!noAck) PageBridge::rememberCallbackAction(m_callbackActions, action);
    emit sigClassroomExamAction(action, msgUuid);
}

void CCoursewareWidget::onReceivedWhiteboardDataAck(QString eventName, QString strJson,
                                                    QString msgId) {
    const bool listed = m_callbackActions.contains(eventName);
    PageBridge::deliverAck(m_webView, m_callbackActions, eventName, strJson, msgId);
    if (listed &&
        eventName.compare(QLatin1String("studyroom_get_basic_info"), Qt::CaseInsensitive) == 0)
        applyStudyRoomBasicInfo(strJson);
}

void CCoursewareWidget::onReceivedWhiteboardDataEvent(QString eventName, QString strJson) {
    PageBridge::push(m_webView, eventName, strJson);
}

// ---- Geometry -------------------------------------------------------------------

void CCoursewareWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_container) m_container->setGeometry(0, 0, width(), height());
    if (m_webView && m_webView->view()) m_webView->view()->resize(size());
    notifyGlobalRect();
}

void CCoursewareWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    notifyGlobalRect();
}

void CCoursewareWidget::notifyGlobalRect() {
    CWebViewRectObserverManager* observers = CWebViewRectObserverManager::instance();
    observers->notifyWebViewRectChanged(CWebViewRectObserverManager::globalRectOf(this));
    PageBridge::logPlace(this, "courseware");
}

// ---- Study room and the learning-platform question ----------------------------------

void CCoursewareWidget::applyStudyRoomBasicInfo(const QString& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject()) {
        qWarning().noquote() << "studyroom_get_basic_info: the answer is not a JSON object:"
                             << logged(json);
        return;
    }
    const QJsonValue mode = doc.object()
                                .value(QStringLiteral("data"))
                                .toObject()
                                .value(QStringLiteral("stuCurrentMode"));
    if (!mode.isString()) return;
    CStudyRoomManager* rooms = CStudyRoomManager::instance();
    const QString text = mode.toString();
    if (text.compare(QLatin1String("exam"), Qt::CaseInsensitive) == 0) {
        rooms->setStudentInExam(true);
    } else if (text.compare(QLatin1String("micro_lesson"), Qt::CaseInsensitive) == 0) {
        rooms->setStudentInMicroLesson(true);
    } else if (text.compare(QLatin1String("non"), Qt::CaseInsensitive) == 0) {
        rooms->setStudentInExam(false);
        rooms->setStudentInMicroLesson(false);
    }
}

void CCoursewareWidget::applyStudyRoomModeAction(const QString& action, const QString& data) {
    bool on = false;
    if (action.compare(QLatin1String("studyroom_mode_stu_begin"), Qt::CaseInsensitive) == 0)
        on = true;
    else if (action != QLatin1String("studyroom_mode_stu_stop"))
        return;
    CStudyRoomManager* rooms = CStudyRoomManager::instance();
    if (data.contains(QLatin1String("micro_lesson")))
        rooms->setStudentInMicroLesson(on);
    else if (data.contains(QLatin1String("exam")))
        rooms->setStudentInExam(on);
}

void CCoursewareWidget::storeOrxQuestion(const Data& data) {
    if (!data.flag("state")) return;
    const QVariantList answer = data.list("data");
    if (answer.size() <= 4) return;
    const QVariantList slot = answer.at(4).toList();
    if (slot.size() <= 1) return;
    const QVariantMap question = slot.at(1).toMap();
    if (!question.contains(QStringLiteral("questionId"))) return;
    const QString id = question.value(QStringLiteral("questionId")).toString();
    if (id.isEmpty()) return;
    CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    ware.pendingQuestionType = id;
    ware.questionTypePending = true;
    // A fill-in question is marked by hand; no screenshot of it.
    const auto name = question.constFind(QStringLiteral("questionTypeName"));
    if (name != question.constEnd() && name->toString() == QStringLiteral("填空题"))
        ware.questionTypePending = false;
}

// ---- The page's requests ----------------------------------------------------------------

void CCoursewareWidget::onOrxCoursePageTotal(const Data& data) {
    const QString text = data.raw();
    qInfo().noquote() << "orx page total:" << logged(text);
    if (text.isEmpty()) return;
    bool ok = false;
    const qlonglong total = text.trimmed().toLongLong(&ok);
    static const QRegularExpression kInteger(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    const bool outOfRange =
        ok ? total < 1 || total > std::numeric_limits<int>::max() : kInteger.match(text).hasMatch();
    if (outOfRange) {
        PageBridge::reject(kCoursewareOwner, QStringLiteral("orxCoursePageTotal"),
                           QStringLiteral("a page total below 1 or beyond 2^31-1"), text);
        return;
    }
    // Anything else that is no number counts as no pages.
    onOrxPageNoGet(ok ? static_cast<int>(total) : 0);
}

void CCoursewareWidget::onGetDefaultCourse(const Data&) {
    qInfo() << "getDefaultCourse: getDefaultCourse";
    CKtVoCore::instance()->m_courseWareInfo.resourceQueryPending = true;
    if (m_whiteboardChannel)
        CSocketControl::instance()->currWhiteboardData();
    else
        emit sigLoadDefaultCourse();
    emit sigGetCurrentPalettMsg();
}

void CCoursewareWidget::onQueryCourseResource(const Data&) {
    if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
        request->queryCourseResourceInfo();
    else
        qWarning() << "queryCourseResource: no service API object, nothing asked";
    CKtVoCore::instance()->m_courseWareInfo.resourceQueryPending = true;
}

void CCoursewareWidget::onStudentOrxQuestionDone(const Data& data) {
    const QString id = data.text("questionId");
    if (id.isEmpty() || data.flag("isHistroy")) return;
    StudentAnswerStaticInfo& stats = CKtVoCore::instance()->m_answerStatistics;
    stats.orxQuestion = true;
    stats.questionId = id;
    if (data.has("rightAnswer")) stats.rightAnswerText = data.text("rightAnswer");
    if (data.has("answerStr")) stats.ownAnswerText = data.text("answerStr");
    if (data.has("questionTypeId") && data.number("questionTypeId") == 3)
        emit CSocketControl::instance()->sigSignalResponse(SignalEventType::ORX_DO_ANSWER_DONE,
                                                           QString(), 0, nullptr);
}

void CCoursewareWidget::onTeacherOrxQuestionClose(const Data& data) {
    const QString id = data.text("questionId");
    if (id.isEmpty()) return;
    StudentAnswerStaticInfo& stats = CKtVoCore::instance()->m_answerStatistics;
    stats.orxQuestionClosed = id == stats.questionId;
}

void CCoursewareWidget::onOpenPlayer(const Data& data) {
    qInfo().noquote() << "openPlayer data:" << logged(data.raw());
    Uifeatures::instance()->onCoursewareOpenPlayer(data.raw(),
                                                   m_webView ? m_webView->view() : nullptr);
}

void CCoursewareWidget::onClosePlayer(const Data& data) {
    qInfo().noquote() << "closePlayer data:" << logged(data.raw());
    Uifeatures::instance()->onCoursewareClosePlayer(data.raw());
}

void CCoursewareWidget::onStartMicroLessonPlayer(const Data& data) {
    qInfo().noquote() << "start_micro_lesson_player data:" << logged(data.raw());
    Uifeatures::instance()->onCoursewareStartMicroLessonPlayer(
        data.raw(), m_webView ? m_webView->view() : nullptr);
}

void CCoursewareWidget::onEndMicroLessonPlayer(const Data&) {
    qInfo() << "end_micro_lesson_player";
    Uifeatures::instance()->onCoursewareEndMicroLessonPlayer();
}

void CCoursewareWidget::onPptSwitchPageAction(const Data& data) {
    qInfo().noquote() << "pptSwitchPage data:" << logged(data.raw());
    if (!data.has("pageNo")) return;
    const int pageNo = data.number("pageNo");
    // 0-based: the page shown is pageNo + 1.
    if (pageNo < 0 || pageNo >= std::numeric_limits<int>::max()) {
        PageBridge::reject(kCoursewareOwner, QStringLiteral("pptSwitchPage"),
                           QStringLiteral("a page below 1 or beyond 2^31-1"), data.raw());
        return;
    }
    onPptSwitchPage(pageNo + 1);
}

void CCoursewareWidget::onDoorExamStart(const Data&) {
    ClassroomExamInfo& exam = CKtVoCore::instance()->m_classroomExam;
    exam.status = 1;
    exam.onReOpen = false;
    emit sigClassroomExamStatusChanged();
}

void CCoursewareWidget::onDoorExamCompleted(const Data&) {
    // The exam data may still be on show: the viewing flag stays.
    CKtVoCore::instance()->m_classroomExam.status = 2;
    emit sigClassroomExamStatusChanged();
}

void CCoursewareWidget::onDoorExamEnd(const Data&) {
    ClassroomExamInfo& exam = CKtVoCore::instance()->m_classroomExam;
    exam.status = 3;
    exam.onReOpen = false;
    emit sigClassroomExamStatusChanged();
}

void CCoursewareWidget::onOrxIsDoAnswer(const Data& data) {
    qInfo().noquote() << "orxIsDoAnswer data:" << logged(data.raw());
    const bool state = data.flag("state");
    const bool hasAnswer = data.has("data");
    const QVariantList answer = data.list("data");
    if (state && hasAnswer) {
        const QString fault = questionSlotFault(answer);
        if (!fault.isEmpty()) {
            PageBridge::reject(kCoursewareOwner, QStringLiteral("orxIsDoAnswer"), fault,
                               data.raw());
            return;
        }
    }
    storeOrxQuestion(data);
    const QString answerText = hasAnswer ? compactJson(answer) : QString();
    CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    if (!state) {
        ware.answerReady = false;
    } else if (!answerText.isEmpty()) {
        ware.answerReady = true;
        ware.orxAnswerData = answerText;
    }
}

void CCoursewareWidget::onTeacherOrxQuestionStart(const Data& data) {
    CKtVoCore* core = CKtVoCore::instance();
    StudentAnswerStaticInfo& stats = core->m_answerStatistics;
    stats.clear();
    const QString id = data.text("questionId");
    if (!id.isEmpty()) {
        stats.answerStage = data.has("questionTypeId") ? data.number("questionTypeId") : 1;
        stats.questionId = id;
    }
    if (core->isSelfStudent() && !data.flag("isHistroy") && core->isSmallLesson())
        emit sigCloseAnswerRank();
}

void CCoursewareWidget::onEndOrxSingleQuestion(const Data&) {
    const CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    qInfo() << "endOrxSingleQuestion :" << ware.questionTypePending;
    if (ware.questionTypePending)
        VoClientGlobal::interactSceneScreenshotForWeixin(OSSUploadInfo::UploadType_AnswerOrx,
                                                         ware.pendingQuestionType);
}

void CCoursewareWidget::onIsDoorExaming(const Data& data) {
    qInfo().noquote() << "isDoorExaming data:" << logged(data.raw());
    if (data.has("data")) CGroupRoomManager::instance()->setDoorExaming(data.flag("data"));
}

void CCoursewareWidget::onEndSelfStudyRoom(const Data& data) {
    qInfo().noquote() << "endSelfStudyRoom data:" << logged(data.raw());
    if (!data.has("studyRoomId")) return;
    CStudyRoomManager::instance()->closeStudyRoom(data.number("studyRoomId"));
    emit sigSelfStudyRoomStatusChanged(false);
}

void CCoursewareWidget::onCloseSelfStudyRoom(const Data& data) {
    qInfo().noquote() << "closeSelfStudyRoom data:" << logged(data.raw());
    if (!data.has("studyRoomId")) return;
    CStudyRoomManager::instance()->endStudyRoomUI(data.number("studyRoomId"));
    emit sigSelfStudyRoomStatusChanged(false);
}
