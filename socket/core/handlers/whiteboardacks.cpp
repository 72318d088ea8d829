// Whiteboard acknowledgements: the class's board state from the server, and
// the follow-up of a published board.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "session/ktvocore.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonObject>

using namespace KtVoSocket;

namespace {

enum Board { NoBoard = -1, OrxBoard = 0, DocumentBoard = 1, DraftBoard = 2 };

const char kDraftboard[] = "draftboard";

bool hasBoard(const sio::message::ptr& pages, const QString& key) {
    return hasKey(pages, key.toUtf8().constData());
}

int boardPage(const sio::message::ptr& pages, const QString& key) {
    return static_cast<int>(readInt(pages, key.toUtf8().constData()));
}

}  // namespace

void CSocketControlImpl::on_currWhiteboardData_ack(const sio::message::list& ack) {
    qDebug() << "CSocketControlImpl::on_currWhiteboardData_ack";
    if (ack.empty() || !isObject(ack.messages().front())) return;
    const sio::message::ptr reply = ack.messages().front();
    if (!readBool(reply, "success")) {
        qDebug() << "on_currWhiteboardData_ack error, msg:" << readString(reply, "msg");
        return;
    }
    const sio::message::ptr data = readObject(reply, "data");
    if (!data) return;

    CKtVoCore* core = CKtVoCore::instance();
    CSocketControl* control = CSocketControl::instance();
    CourseWareInfo& ware = core->m_courseWareInfo;
    const QString progress = core->m_courseInfo.progress;
    const bool preLesson = progress == QLatin1String("PRE_LESSON");
    const bool afterLesson = progress == QLatin1String("AFTER_LESSON");
    const bool inLesson = progress == QLatin1String("IN_LESSON");
    const bool teacher = core->isSelfTeacher();
    const bool tutor = core->isSelfTutor();
    const bool student = core->isSelfStudent();

    const QString currentLoad = readString(data, "currentLoad");
    const sio::message::ptr pages = readObject(data, "sliderCurrentPage");
    int page = 1;
    int kind = NoBoard;

    if (pages) {
        // Before or after the lesson: the phase's own document.
        if (tutor || (student && (preLesson || afterLesson))) {
            if (preLesson) {
                const QString key = ware.beforeClassDoc.lesHash;
                if (hasBoard(pages, key)) {
                    const int v = boardPage(pages, key);
                    if (v >= 0) {
                        ware.beforeClassDoc.page = v + 1;
                        page = v + 1;
                    }
                }
                if (!currentLoad.isEmpty() && currentLoad == key) {
                    kind = DocumentBoard;
                    ware.whiteboardType = DocumentBoard;
                }
            } else if (afterLesson) {
                const QString key = ware.afterClassDoc.lesHash;
                if (hasBoard(pages, key)) {
                    const int v = boardPage(pages, key);
                    if (v >= 0) {
                        ware.afterClassDoc.page = v + 1;
                        page = v + 1;
                    }
                }
                // Here an empty load matches an empty key.
                if (currentLoad == key) {
                    kind = DocumentBoard;
                    ware.whiteboardType = DocumentBoard;
                }
            }
        }

        // During the lesson: the documents and the learning-platform courseware.
        if (teacher || inLesson) {
            for (int i = 0; i < ware.documents.size(); ++i) {
                const QString key = ware.documents.at(i).lesHash;
                if (hasBoard(pages, key)) {
                    const int v = boardPage(pages, key);
                    if (v >= 0) ware.documents[i].page = v + 1;
                    if (currentLoad == key) {
                        // A negative page is reported, not stored.
                        kind = DocumentBoard;
                        page = v + 1;
                        ware.documents[i].current = true;
                        ware.documents[i].currentTime = QDateTime::currentMSecsSinceEpoch();
                        ware.whiteboardType = DocumentBoard;
                    }
                }
                if (teacher) Q_EMIT control->slgUpdateCourseItem(key);
            }
            const QString orxKey = QString::number(ware.orxInfo.stuCoursewareId);
            if (hasBoard(pages, orxKey) && !ware.orxInfo.content.isEmpty()) {
                const int v = boardPage(pages, orxKey);
                if (v >= 0) ware.orxInfo.page = v + 1;
                if (currentLoad == orxKey) {
                    kind = OrxBoard;
                    page = v + 1;
                    ware.whiteboardType = OrxBoard;
                }
            }
        }

        // The draft board keeps its page whichever board is loaded.
        if (currentLoad == QLatin1String(kDraftboard)) {
            page = boardPage(pages, QLatin1String(kDraftboard)) + 1;
            kind = DraftBoard;
            ware.whiteboardType = DraftBoard;
            ware.pageNo = page;
        } else {
            int draftPage = hasBoard(pages, QLatin1String(kDraftboard))
                                ? boardPage(pages, QLatin1String(kDraftboard)) + 1
                                : 0;
            if (draftPage < 1) draftPage = 1;
            ware.pageNo = draftPage;
            Q_EMIT control->slgUpdateDraftPageNum(DraftBoard, draftPage);
        }

        // Nothing loaded for the class: a board of our own choice, which the
        // classroom publishes.
        if (currentLoad.isEmpty() || kind == NoBoard) {
            ware.pageSwitchPending = true;
            if (tutor || student) {
                if (preLesson) {
                    kind = ware.beforeClassDoc.lesHash.isEmpty() ? DraftBoard : DocumentBoard;
                    ware.whiteboardType = kind;
                } else if (afterLesson) {
                    kind = ware.afterClassDoc.lesHash.isEmpty() ? DraftBoard : DocumentBoard;
                    ware.whiteboardType = kind;
                }
            }
            if (teacher || (student && !preLesson && !afterLesson)) {
                if (!ware.orxInfo.content.isEmpty()) {
                    kind = OrxBoard;
                    ware.whiteboardType = OrxBoard;
                    ware.orxInfo.page = 1;
                } else if (!ware.documents.isEmpty()) {
                    kind = DocumentBoard;
                    ware.whiteboardType = DocumentBoard;
                    ware.documents[0].current = true;
                    ware.documents[0].currentTime = 1;
                } else {
                    kind = DraftBoard;
                    ware.whiteboardType = DraftBoard;
                }
            }
        }
    }

    bool tellPage = false;
    if (teacher || (tutor && (preLesson || afterLesson)))
        Q_EMIT control->sigGetSliderPangeNum(kind, page);
    else
        tellPage = true;
    if (ware.resourceQueryPending || tellPage) {
        ware.resourceQueryPending = false;
        QString json;
        jsonValueToDocumentText(json, QJsonObject::fromVariantMap(core->GetCourseInfo()));
        Q_EMIT control->sigSendOrxMessage(QStringLiteral("COURSE_EVENT"), json);
    }
}

void CSocketControlImpl::on_whiteboard_data_ack(const sio::message::list& ack) {
    qDebug() << "CSocketControlImpl::on_whiteboard_data_ack";
    // Whatever the answer: the loaded board goes to its page.
    if (ack.empty()) return;
    CSocketControl::instance()->whiteboardPageSwith(
        CKtVoCore::instance()->m_courseWareInfo.whiteboardType);
}

void CSocketControlImpl::on_whiteboard_page_switch_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    parseCommonAck("whiteboard_data", ack, success, desc);
    qDebug() << "CSocketControlImpl::on_whiteboard_page_switch_ack" << success << desc;
}
