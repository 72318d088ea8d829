#pragma once

// The automatic screenshots' seam: the classroom fixture's window of a role
// with the lesson in a state, student tiles of the RTC stand-in's users (on
// the stage row or the wall) that have shown a first frame or not yet, the
// window's moment object, and the pictures and jobs it made.
#include "ccameradisplaywidget.h"
#include "classroomtest.h"
#include "cwonderfulmoment.h"
#include "stagetest.h"
#include "uploadqueue.h"

#include <QImage>
#include <QPainter>

namespace MomentTest {

class MomentFixture : public ClassroomTest::StageFixture {
protected:
    // An offline window of the role whose lesson is in `progress`, with tiles
    // for the users ("table" or "wall" by id: "w…" on the wall).
    CAulinMainWindow* windowWithTiles(ClassroomTest::Role role, const QStringList& ids,
                                      const QString& progress = QStringLiteral("IN_LESSON"),
                                      bool connect = false) {
        beforeWindow = [progress] {
            CKtVoCore::instance()->m_courseInfo.progress = progress;
            CKtVoCore::instance()->m_courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
        };
        CAulinMainWindow* w =
            makeWindow(role, ClassroomTest::Lesson::Small, /*network=*/connect, connect);
        beforeWindow = nullptr;
        QList<KtUserInfo> users;
        for (const QString& id : ids) {
            const QByteArray latin = id.toLatin1();
            users.append(user(latin.constData(), id.startsWith(QLatin1Char('w')) ? "wall" : "table",
                              0, 0, 0.6f, 0.3f, 0.2f, 0.2f));
        }
        w->updateStudentCameras(users, false, true);
        return w;
    }

    // The tiles of these users show a frame of their video.
    void showFrames(const QStringList& ids) {
        for (const QString& id : ids) {
            CCameraDisplayWidget* tile = window()->findStudentCamera(id);
            ASSERT_NE(tile, nullptr) << id.toStdString();
            QImage frame(320, 240, QImage::Format_RGB32);
            frame.fill(QColor(40, 120, 200));
            tile->renderVideoFrame(id, frame);
            ASSERT_TRUE(tile->isFirstImageShown());
        }
    }

    CWonderfulMoment* moment() const {
        return window() ? window()->findChild<CWonderfulMoment*>() : nullptr;
    }

    static QStringList idsOf(const WonderfulMomentEvent& event) { return event.userIds; }
};

}  // namespace MomentTest
