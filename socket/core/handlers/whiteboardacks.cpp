// Whiteboard acknowledgements: the class's board state from the server, and
// the follow-up of a published board.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "session/ktvocore.h"

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QJsonObject>

#include <limits>

using namespace KtVoSocket;

namespace {

enum Board { NoBoard = -1, OrxBoard = 0, DocumentBoard = 1, DraftBoard = 2 };

const char kDraftboard[] = "draftboard";

// The server's answer, read on the network thread: the board loaded for the
// class and the page of every board, counted from 0, read whole (64 bits).
struct BoardAnswer {
    QString currentLoad;
    bool hasPages = false;  // "sliderCurrentPage" is an object
    QHash<QString, qint64> pages;
};

// A server page counted from 0 as ours counted from 1. Clamped before the
// addition: a negative, huge or 32-bit-wrapped value still names a page
// from 1 to INT_MAX.
int boardPage(qint64 v) {
    return static_cast<int>(qBound<qint64>(0, v, std::numeric_limits<int>::max() - 1)) + 1;
}

// The board state of CKtVoCore from the answer, by lesson phase and own
// role, and what the classroom is told; on the session thread.
void applyBoardAnswer(const BoardAnswer& answer) {
    CKtVoCore* core = CKtVoCore::instance();
    CourseWareInfo& ware = core->m_courseWareInfo;
    const QString progress = core->m_courseInfo.progress;
    const bool preLesson = progress == QLatin1String("PRE_LESSON");
    const bool afterLesson = progress == QLatin1String("AFTER_LESSON");
    const bool inLesson = progress == QLatin1String("IN_LESSON");
    const bool teacher = core->isSelfTeacher();
    const bool tutor = core->isSelfTutor();
    const bool student = core->isSelfStudent();

    const QString& currentLoad = answer.currentLoad;
    const QHash<QString, qint64>& pages = answer.pages;
    int page = 1;
    int kind = NoBoard;

    if (answer.hasPages) {
        // Before or after the lesson: the phase's own document.
        if (tutor || (student && (preLesson || afterLesson))) {
            if (preLesson) {
                const QString key = ware.beforeClassDoc.lesHash;
                if (pages.contains(key) && pages.value(key) >= 0) {
                    ware.beforeClassDoc.page = boardPage(pages.value(key));
                    page = ware.beforeClassDoc.page;
                }
                if (!currentLoad.isEmpty() && currentLoad == key) {
                    kind = DocumentBoard;
                    ware.whiteboardType = DocumentBoard;
                }
            } else if (afterLesson) {
                const QString key = ware.afterClassDoc.lesHash;
                if (pages.contains(key) && pages.value(key) >= 0) {
                    ware.afterClassDoc.page = boardPage(pages.value(key));
                    page = ware.afterClassDoc.page;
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
                if (pages.contains(key)) {
                    const qint64 v = pages.value(key);
                    if (v >= 0) ware.documents[i].page = boardPage(v);
                    if (currentLoad == key) {
                        // A negative page is not stored; the board opens on its first.
                        kind = DocumentBoard;
                        page = boardPage(v);
                        ware.documents[i].current = true;
                        ware.documents[i].currentTime = QDateTime::currentMSecsSinceEpoch();
                        ware.whiteboardType = DocumentBoard;
                    }
                }
                if (teacher) Q_EMIT CSocketControl::instance()->slgUpdateCourseItem(key);
            }
            const QString orxKey = QString::number(ware.orxInfo.stuCoursewareId);
            if (pages.contains(orxKey) && !ware.orxInfo.content.isEmpty()) {
                const qint64 v = pages.value(orxKey);
                if (v >= 0) ware.orxInfo.page = boardPage(v);
                if (currentLoad == orxKey) {
                    kind = OrxBoard;
                    page = boardPage(v);
                    ware.whiteboardType = OrxBoard;
                }
            }
        }

        // The draft board keeps its page whichever board is loaded.
        const QString draftKey = QLatin1String(kDraftboard);
        if (currentLoad == draftKey) {
            page = boardPage(pages.value(draftKey));
            kind = DraftBoard;
            ware.whiteboardType = DraftBoard;
            ware.pageNo = page;
        } else {
            const int draftPage = boardPage(pages.value(draftKey));
            ware.pageNo = draftPage;
            Q_EMIT CSocketControl::instance()->slgUpdateDraftPageNum(DraftBoard, draftPage);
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
        Q_EMIT CSocketControl::instance()->sigGetSliderPangeNum(kind, page);
    else
        tellPage = true;
    if (ware.resourceQueryPending || tellPage) {
        ware.resourceQueryPending = false;
        QString json;
        jsonValueToDocumentText(json, QJsonObject::fromVariantMap(core->GetCourseInfo()));
        Q_EMIT CSocketControl::instance()->sigSendOrxMessage(QStringLiteral("COURSE_EVENT"), json);
    }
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

    BoardAnswer answer;
    answer.currentLoad = readString(data, "currentLoad");
    if (const sio::message::ptr pages = readObject(data, "sliderCurrentPage")) {
        answer.hasPages = true;
        // A value of another kind reads as page 0, as the typed read gives.
        for (const auto& entry : static_cast<const sio::message&>(*pages).get_map())
            answer.pages.insert(QString::fromStdString(entry.first), toInt(entry.second));
    }
    inSession([answer] { applyBoardAnswer(answer); });
}

void CSocketControlImpl::on_whiteboard_data_ack(const sio::message::list& ack) {
    qDebug() << "CSocketControlImpl::on_whiteboard_data_ack";
    // Whatever the answer: the loaded board goes to its page.
    if (ack.empty()) return;
    inSession([] {
        CSocketControl::instance()->whiteboardPageSwith(
            CKtVoCore::instance()->m_courseWareInfo.whiteboardType);
    });
}

void CSocketControlImpl::on_whiteboard_page_switch_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    parseCommonAck("whiteboard_data", ack, success, desc);
    qDebug() << "CSocketControlImpl::on_whiteboard_page_switch_ack" << success << desc;
}
