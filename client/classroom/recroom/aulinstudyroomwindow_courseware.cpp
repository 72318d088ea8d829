// The recorded-lesson room's courseware: the page wired to the board tool bar
// without signalling, the default course, the tabs of the open documents
// beside the page, and the tools that make sense when recording alone.
#include "aulinstudyroomwindow.h"
#include "crecwidgets.h"

#include "api/ktnetworkrequest.h"
#include "canswermachinemanager.h"
#include "ccoursewarebtn.h"
#include "ccoursewarewidget.h"
#include "cktagoracontrol.h"
#include "cmediaplayermanager.h"
#include "cpalettewidget.h"
#include "ctimermanager.h"
#include "remotemediaurl.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "tracking/trackreporter.h"
#include "uifeatures.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

constexpr int kCoursewareToastMs = 3000;
const char* const kCoursewareKind = "0090";

// The microphone is the fallback: a type other than VIDEO or SPEAKER gets its name, while the id
// and the device map are looked up with the type as passed.
DeviceInfo roomDevice(CKtAgoraControl* agora, KtGlobal::MediaType type) {
    DeviceInfo info;
    info.currentId = agora->getCurDeviceID(type);
    if (type == KtGlobal::MediaType::VIDEO)
        info.currentName = agora->getCurCameraName();
    else if (type == KtGlobal::MediaType::SPEAKER)
        info.currentName = agora->getCurSpeakerName();
    else
        info.currentName = agora->getCurMicName();
    info.devices = agora->getDevicesMap(type);
    return info;
}

void trackRoom(const QString& eventId, const QMap<QString, QString>& params) {
    CTrackReporter::instance()->trackWithParams(eventId, params, QString::fromLatin1(kCoursewareKind));
}

}  // namespace

// The page, the palette and the service API are each checked for null and a missing one loses its
// wiring, so the widgets have to exist before this runs. The connections are not unique ones:
// after a second call one board message would reach the page twice.
void CAulinStudyRoomWindow::connectCourseware() {
    if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
        connect(request, &CKtNetworkRequest::sigCourseRequestFinished, this, [this] {
            onCourseRequestFinished();
            const CKtVoCore* core = CKtVoCore::instance();
            trackRoom(QStringLiteral("lcsfi"),
                      {{QStringLiteral("courseProcess"), core->m_courseInfo.progress},
                       {QStringLiteral("DocCnt"),
                        QString::number(core->m_courseWareInfo.documents.size())}});
        });
    // The window listens to its own signal through the queue: an emit returns at once and
    // onOrxMessage runs later from the event loop, so onLoadDefaultCourse has finished by the time
    // the page gets its COURSE_EVENT.
    connect(this, &CAulinStudyRoomWindow::sigSendOrxMessage, this,
            &CAulinStudyRoomWindow::onOrxMessage, Qt::QueuedConnection);
    if (m_coursewareWidget) {
        connect(m_coursewareWidget, &CCoursewareWidget::sigLoadDefaultCourse, this,
                &CAulinStudyRoomWindow::onLoadDefaultCourse);
        connect(this, &CAulinBaseWindow::sigSendJsMessageToWebView, m_coursewareWidget,
                &CCoursewareWidget::onSendJsMessageToWebView, Qt::QueuedConnection);
    }
    if (m_coursewareWidget && m_paletteWidget) {
        connect(m_coursewareWidget, &CCoursewareWidget::sigOrxPageNoGet, m_paletteWidget,
                &CPaletteWidget::onOrxPageNumUpdate, Qt::QueuedConnection);
        connect(m_coursewareWidget, &CCoursewareWidget::sigPptSwitchPage, m_paletteWidget,
                &CPaletteWidget::onCoursePageChanged, Qt::QueuedConnection);
        connect(m_coursewareWidget, &CCoursewareWidget::sigGetCurrentPalettMsg, m_paletteWidget,
                &CPaletteWidget::onGetCurrentPaletteMsg, Qt::QueuedConnection);
        connect(m_paletteWidget, &CPaletteWidget::sendPaletteMessage, m_coursewareWidget,
                &CCoursewareWidget::onSendPaletteMessage, Qt::QueuedConnection);
        // The answer tool lives as long as the page it opens over.
        connect(m_paletteWidget, &CPaletteWidget::sigShowFromAnswer, m_coursewareWidget,
                [this] { onAnswerTool(); });
    }
    if (m_paletteWidget) {
        connect(m_paletteWidget, &CPaletteWidget::CoursewareInfoUpdate, this,
                &CAulinStudyRoomWindow::onCoursewareInfoUpdate, Qt::QueuedConnection);
        connect(m_paletteWidget, &CPaletteWidget::sendOrxMessage, this,
                &CAulinStudyRoomWindow::onOrxMessage, Qt::QueuedConnection);
        connect(m_paletteWidget, &CPaletteWidget::sigMediaPlay, this,
                &CAulinStudyRoomWindow::onMediaPlay);
        connect(m_paletteWidget, &CPaletteWidget::sigOrxEmpty, this, [this] {
            CToastMessage::showToast(QStringLiteral("ORX课件为空"), 3, this, kCoursewareToastMs);
        });
        connect(m_paletteWidget, &CPaletteWidget::sigUserTimer, this,
                &CAulinStudyRoomWindow::onUserTimer, Qt::QueuedConnection);
        connect(m_paletteWidget, &CPaletteWidget::sigMarkKeyPoint, this,
                &CAulinStudyRoomWindow::onMarkKeyPoint);
        connect(Uifeatures::instance(), &Uifeatures::sigUpdateAnswerState, m_paletteWidget,
                &CPaletteWidget::onFormAnswerStatusChanged);
    }
    connect(Uifeatures::instance(), &Uifeatures::sigShowQuestionSetting, this,
            &CAulinStudyRoomWindow::onShowQuestionSetting);
    connect(Uifeatures::instance(), &Uifeatures::sigShowAnswerResult, this,
            &CAulinStudyRoomWindow::onShowAnswerResult);
}

// Runs once the course data is in the core: the page button follows whether there are documents,
// then the default course is chosen, then the devices are reported. The report comes last, so a
// missing service API costs just that.
void CAulinStudyRoomWindow::onCourseRequestFinished() {
    CKtVoCore* core = CKtVoCore::instance();
    if (m_paletteWidget) {
        if (core->m_courseWareInfo.documents.isEmpty())
            emit m_paletteWidget->sigHidePptBtn();
        else
            emit m_paletteWidget->sigShowPptBtn();
    }
    CMediaPlayerManager::instance()->updateRemoteOpenFlags();
    onLoadDefaultCourse();
    CKtNetworkRequest* request = CKtNetworkRequest::instance();
    if (!request) {
        qWarning() << "CAulinStudyRoomWindow: no service API, the device report is not sent";
        return;
    }
    CKtAgoraControl* agora = CKtAgoraControl::instance();
    request->pushDeviceInfo(roomDevice(agora, KtGlobal::MediaType::MIC),
                            roomDevice(agora, KtGlobal::MediaType::SPEAKER),
                            roomDevice(agora, KtGlobal::MediaType::VIDEO));
}

// Chooses what the board opens with, for a teacher in this order: ORX content, a draft when there
// are no documents, else the first document. Another role gets NoCourse. With ORX content and two
// documents the type is OrxCourse and neither document is opened here. Both the finished course
// request and the page's sigLoadDefaultCourse lead here, so it can run more than once.
void CAulinStudyRoomWindow::onLoadDefaultCourse() {
    CKtVoCore* core = CKtVoCore::instance();
    CourseWareInfo& info = core->m_courseWareInfo;
    int type = CPaletteWidget::NoCourse;
    if (core->isSelfTeacher()) {
        if (!info.orxInfo.content.isEmpty()) {
            type = CPaletteWidget::OrxCourse;
            info.orxInfo.page = 1;
        } else if (info.documents.isEmpty()) {
            type = CPaletteWidget::DraftCourse;
        } else {
            type = CPaletteWidget::DocumentCourse;
            info.documents.first().current = true;
            // A stamp of 1 is older than that of a click, as onCoursewareTabClicked writes
            // milliseconds since the epoch, yet newer than the 0 of a closed document. The first
            // tab the teacher clicks therefore wins over this default.
            info.documents.first().currentTime = 1;
        }
    }
    if (m_paletteWidget) m_paletteWidget->onCurWhiteboardDataResponse(type, 1);
    if (info.resourceQueryPending) {
        // Cleared before the emit, so a waiting query is answered once even though this method can
        // be called again.
        info.resourceQueryPending = false;
        const QByteArray course =
            QJsonDocument(QJsonObject::fromVariantMap(core->GetCourseInfo()))
                .toJson(QJsonDocument::Compact);
        emit sigSendOrxMessage(QStringLiteral("COURSE_EVENT"), QString::fromUtf8(course));
    }
}

void CAulinStudyRoomWindow::onOrxMessage(const QString& eventType, const QString& msg) {
    CMediaPlayerManager::instance()->closeCoursewarePlayers();
    if (m_coursewareWidget) m_coursewareWidget->onSendPaletteMessage(eventType, msg);
}

// ---- Document tabs ----

QPoint CAulinStudyRoomWindow::tabPosition(const QRect& container, const QSize& tab, int index,
                                          const QRect& bounds) {
    // Tabs sit against the container's left edge, one below the other with a gap of 3, the first
    // one 10 below the top. A container at (200, 50) and a 40 by 100 tab at index 2 give x = 200 -
    // 40 = 160 and y = 50 + 103 * 2 + 10 = 266. Empty bounds mean no clamping.
    QPoint at(container.left() - tab.width(), container.top() + (tab.height() + 3) * index + 10);
    if (bounds.isEmpty()) return at;
    // A container off the window or thousands of tabs still leave every tab
    // inside the window, where it can be clicked.
    at.setX(qBound(bounds.left(), at.x(), qMax(bounds.left(), bounds.right() + 1 - tab.width())));
    // QRect's right and bottom lie one short of the edge, hence the + 1: a 720 high window at top
    // 0 and a 100 high tab allow y up to 620. The inner qMax keeps the upper limit from falling
    // below the lower one when the tab is larger than the window, as qBound requires.
    at.setY(qBound(bounds.top(), at.y(), qMax(bounds.top(), bounds.bottom() + 1 - tab.height())));
    return at;
}

CCoursewareWidget* CAulinStudyRoomWindow::coursewareWidget() const { return m_coursewareWidget; }

QWidget* CAulinStudyRoomWindow::tabParent() { return centralWidget() ? centralWidget() : this; }

QRect CAulinStudyRoomWindow::containerInContent() const {
    if (!m_coursewareContainer) return QRect();
    const QWidget* content = centralWidget() ? centralWidget() : this;
    // For a direct child geometry() is already in content coordinates. Otherwise it is relative to
    // something else, so the position goes through the screen and back.
    if (m_coursewareContainer->parentWidget() == content) return m_coursewareContainer->geometry();
    // Recording the courseware makes the container a window of its own.
    return QRect(content->mapFromGlobal(m_coursewareContainer->mapToGlobal(QPoint(0, 0))),
                 m_coursewareContainer->size());
}

QRect CAulinStudyRoomWindow::pageOnScreen() const {
    if (!m_coursewareWidget) return QRect();
    return QRect(m_coursewareWidget->mapToGlobal(QPoint(0, 0)), m_coursewareWidget->size());
}

void CAulinStudyRoomWindow::placeTab(CCoursewareBtn* tab, int index) {
    const QRect container = containerInContent();
    const QRect bounds = tabParent()->rect();
    if (container.isEmpty())
        qWarning() << "CAulinStudyRoomWindow: the courseware container is empty, tab" << index
                   << "placed inside the window";
    else if (!bounds.contains(container.topLeft()))
        qWarning() << "CAulinStudyRoomWindow: the courseware container" << container
                   << "is off the window, tab" << index << "kept inside";
    tab->move(tabPosition(container, tab->size(), index, bounds));
    logRECPlace(QStringLiteral("document tab %1").arg(index + 1), tab);
}

// The tab of the opened document opened last becomes the only active one.
void CAulinStudyRoomWindow::activateLatestTab() {
    const CourseWareForTeacher* latest = nullptr;
    for (const CourseWareForTeacher& doc : CKtVoCore::instance()->m_courseWareInfo.documents) {
        if (!doc.current) continue;
        // Strictly greater, so of two documents with equal stamps the earlier one in the list
        // stays. With no open document latest stays null and the loop below deactivates all tabs.
        if (!latest || doc.currentTime > latest->currentTime) latest = &doc;
    }
    for (auto it = m_coursewareButtons.cbegin(); it != m_coursewareButtons.cend(); ++it)
        it.value()->setActiveFlag(latest && it.key() == latest->lesHash);
}

// Creates the missing tabs and leaves the existing ones where they are. Tabs are keyed by lesHash,
// one for each id; none is removed here, as onCoursewareClose does that. The tabs the loop visits
// are first made inactive, and the one with the newest stamp is activated at the end.
void CAulinStudyRoomWindow::onCoursewareInfoUpdate() {
    CCoursewareBtn* latest = nullptr;
    qint64 latestTime = 0;
    QSet<QString> seen;
    const QList<CourseWareForTeacher>& documents =
        CKtVoCore::instance()->m_courseWareInfo.documents;
    for (const CourseWareForTeacher& doc : documents) {
        if (!doc.current) continue;
        if (doc.lesHash.isEmpty()) {
            qWarning() << "CAulinStudyRoomWindow: an open document without id gets no tab:"
                       << doc.name.left(64);
            continue;
        }
        if (seen.contains(doc.lesHash)) {
            qWarning() << "CAulinStudyRoomWindow: document id" << doc.lesHash.left(64)
                       << "is listed twice; one tab serves both";
            continue;
        }
        seen.insert(doc.lesHash);
        if (CCoursewareBtn* tab = m_coursewareButtons.value(doc.lesHash)) {
            tab->setActiveFlag(false);
            // The latest among the opened documents that have a tab.
            latest = nullptr;
            // The search starts over with latest null, so the old latestTime is not compared
            // before a first candidate has replaced it. Tabs made earlier in the outer loop are
            // already in the map and take part again.
            for (const CourseWareForTeacher& other : documents) {
                CCoursewareBtn* otherTab = other.current ? m_coursewareButtons.value(other.lesHash)
                                                         : nullptr;
                if (!otherTab) continue;
                if (!latest || other.currentTime > latestTime) {
                    latest = otherTab;
                    latestTime = other.currentTime;
                }
            }
            continue;
        }
        auto* tab = new CCoursewareBtn(tabParent());
        tab->setActiveFlag(false);
        tab->setDocName(doc.name);
        tab->setId(doc.lesHash);
        if (!latest || doc.currentTime > latestTime) {
            latest = tab;
            latestTime = doc.currentTime;
        }
        connect(tab, &CCoursewareBtn::sigClose, this, &CAulinStudyRoomWindow::onCoursewareClose);
        // One more per tab, as the course-type change gives the same result however often.
        if (m_paletteWidget)
            connect(m_paletteWidget, &CPaletteWidget::OrxCourseTypeChanged, this,
                    &CAulinStudyRoomWindow::onCourseTypeChanged);
        // A copy for the lambda: doc refers into the core's list, which may have changed by the
        // time of a click.
        const QString id = doc.lesHash;
        connect(tab, &QPushButton::clicked, this, [this, id] { onCoursewareTabClicked(id); });
        placeTab(tab, m_coursewareButtons.size());
        tab->show();
        m_coursewareButtons.insert(doc.lesHash, tab);
        // A new child widget lies above its older siblings, so the record frame is brought to the
        // front again after each tab.
        if (m_recordFrame) m_recordFrame->raise();
    }
    if (latest) latest->setActiveFlag(true);
}

// Stamping the document with the current time makes it the newest, so later searches for the
// latest open document, such as activateLatestTab, agree with the click. An id without a tab
// leaves all tabs inactive.
void CAulinStudyRoomWindow::onCoursewareTabClicked(const QString& id) {
    for (CourseWareForTeacher& doc : CKtVoCore::instance()->m_courseWareInfo.documents) {
        if (doc.lesHash != id) continue;
        doc.currentTime = QDateTime::currentMSecsSinceEpoch();
        trackRoom(QStringLiteral("oflimare"), {{QStringLiteral("id"), doc.lesHash}});
    }
    if (m_paletteWidget) m_paletteWidget->updateCurrentCourseware(0, id);
    for (CCoursewareBtn* tab : qAsConst(m_coursewareButtons)) tab->setActiveFlag(false);
    if (CCoursewareBtn* tab = m_coursewareButtons.value(id)) tab->setActiveFlag(true);
}

// Documents on the board bring the tabs back and activate the latest; another board type goes
// through onCoursewareLayoutChange, which then hides them. Neither path moves a tab.
void CAulinStudyRoomWindow::onCourseTypeChanged() {
    if (CKtVoCore::instance()->m_courseWareInfo.whiteboardType == CPaletteWidget::DocumentCourse) {
        const CourseWareForTeacher* latest = nullptr;
        for (const CourseWareForTeacher& doc : CKtVoCore::instance()->m_courseWareInfo.documents)
            if (doc.current && (!latest || doc.currentTime > latest->currentTime)) latest = &doc;
        for (auto it = m_coursewareButtons.cbegin(); it != m_coursewareButtons.cend(); ++it) {
            if (latest && it.key() == latest->lesHash) it.value()->setActiveFlag(true);
            it.value()->show();
        }
    } else {
        onCoursewareLayoutChange();
    }
}

// The document is marked closed first, so the count and activateLatestTab see the new state.
// Closing one of three leaves two: their tabs move to indexes 0 and 1 and the latest is activated.
// Closing one of two leaves one, whose tab goes too.
void CAulinStudyRoomWindow::onCoursewareClose(const QString& lesHash) {
    int othersOpen = 0;
    for (CourseWareForTeacher& doc : CKtVoCore::instance()->m_courseWareInfo.documents) {
        if (doc.lesHash == lesHash) {
            doc.current = false;
            doc.currentTime = 0;
        } else if (doc.current) {
            ++othersOpen;
        }
    }
    if (CCoursewareBtn* tab = m_coursewareButtons.take(lesHash)) {
        // This runs from the tab's own sigClose, so the tab must not be deleted on the spot.
        // Losing its parent takes it off the window at once, and deleteLater frees it when control
        // is back in the event loop.
        tab->setParent(nullptr);
        tab->deleteLater();
    }
    if (othersOpen < 2) {
        // A single open document shows no tab.
        if (!m_coursewareButtons.isEmpty()) {
            CCoursewareBtn* last = m_coursewareButtons.take(m_coursewareButtons.firstKey());
            last->setParent(nullptr);
            last->deleteLater();
        }
        // One disconnect removes all the identical connections that the tabs added. Later tabs
        // connect again in onCoursewareInfoUpdate.
        if (m_paletteWidget)
            disconnect(m_paletteWidget, &CPaletteWidget::OrxCourseTypeChanged, this,
                       &CAulinStudyRoomWindow::onCourseTypeChanged);
    } else {
        int index = 0;
        // QMap iterates in key order, so the tabs are numbered by lesHash, whatever order they
        // were opened in.
        for (CCoursewareBtn* tab : qAsConst(m_coursewareButtons)) placeTab(tab, index++);
        activateLatestTab();
    }
    if (m_paletteWidget) m_paletteWidget->updateCurrentCourseware(1, lesHash);
}

// Tabs belong to the document board: there they are placed anew against the container's present
// position, and on another board type they are hidden but kept, so switching back needs no new
// ones.
void CAulinStudyRoomWindow::onCoursewareLayoutChange() {
    const bool documents = CKtVoCore::instance()->m_courseWareInfo.whiteboardType ==
                           CPaletteWidget::DocumentCourse;
    int index = 0;
    for (CCoursewareBtn* tab : qAsConst(m_coursewareButtons)) {
        if (documents) {
            placeTab(tab, index++);
            tab->show();
        } else {
            tab->hide();
        }
    }
}

// ---- Tools ----

void CAulinStudyRoomWindow::onMediaPlay(const MediaInfo& media) {
    if (!m_coursewareWidget) return;
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    MediaInfo info = media;
    // Audio passes during a classroom exam, other media is stopped with a toast. This comes before
    // the address check, so a video with a bad address shows the exam toast too.
    if (!players->isAudioMedia(info) && CKtVoCore::instance()->isClassroomExamStarted()) {
        CToastMessage::showToast(QStringLiteral("考试进行中，暂不允许播放视频"), 1, this, kCoursewareToastMs);
        return;
    }
    // The course list cannot make the client open a local path or another scheme.
    if (!isRemoteMediaUrl(info.mediaUrl)) {
        qWarning().noquote() << "CAulinStudyRoomWindow: media" << info.mediaId.left(64)
                             << "has no http(s) address, not opened:" << info.mediaUrl.left(128);
        return;
    }
    players->openMediaFromSignal(info, pageOnScreen(), m_toolParent, true);
    lowerToolWindows();
}

void CAulinStudyRoomWindow::onUserTimer() {
    if (!m_coursewareWidget) return;
    CTimerManager::instance()->showLocalTimer(pageOnScreen(), m_toolParent);
}

void CAulinStudyRoomWindow::onAnswerTool() {
    // Without a palette the state counts as 0 and takes the result branch; state 1 alone opens the
    // question settings.
    const AnswerState state = m_paletteWidget ? m_paletteWidget->formAnswerStatus() : AnswerState(0);
    if (static_cast<int>(state) == 1)
        onShowQuestionSetting(true, QuestionCategory::SINGLE);
    else
        onShowAnswerResult(true, state);
}

void CAulinStudyRoomWindow::onShowQuestionSetting(bool visible, QuestionCategory category) {
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    if (visible)
        answers->showQuestionSetting(QRect(mapToGlobal(QPoint(0, 0)), size()), category, this);
    else
        answers->closeQuestionSetting();
}

void CAulinStudyRoomWindow::onShowAnswerResult(bool visible, AnswerState state) {
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    // An earlier result is put away first, also when a new one follows. State 8 uses
    // releaseAnswerResult in place of the plain close, and with visible true the result is then
    // shown with the new state.
    if (static_cast<int>(state) == 8)
        answers->releaseAnswerResult();
    else
        answers->closeAnswerResult();
    if (visible) answers->showAnswerResult(QRect(mapToGlobal(QPoint(0, 0)), size()), state, this);
}
