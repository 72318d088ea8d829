/*
 * Puts the session singleton into known states and gives the tile tests their small helpers. The
 * cases write straight into the members of the one CKtVoCore, which outlives them, so the fixtures
 * reset it before and after a case. The level bars are read by their style sheets, and drain runs
 * posted work once a tile has been destroyed.
 */
#include "tilestest.h"

#include "session/ktvocore.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>

namespace TilesTest {

void resetCore() {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.role = LoginInfo().role;
    core->m_loginInfo.selfUser.role.clear();
    core->m_loginInfo.selfUser.userId.clear();
    core->m_courseInfo.progress = QStringLiteral("PRE_LESSON");
    core->m_courseInfo.realmStage = QStringLiteral("LESSON_NOT_START");
    core->m_courseInfo.teacher = KtUserInfo();
    core->m_courseInfo.tutor = KtUserInfo();
    core->m_appConfig.serverConfig.openBeautyWin = true;
    core->m_useCefSelfRendering = false;
    core->setInDrillRoom(false);
}

void setSelf(const QString& role, const QString& progress, const QString& realmStage) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.selfUser.role = role;
    core->m_courseInfo.progress = progress;
    core->m_courseInfo.realmStage = realmStage;
}

KtUserInfo user(const QString& id, const QString& name, bool online) {
    KtUserInfo u;
    u.userId = id;
    u.name = name;
    u.online = online;
    return u;
}

int litBars(const CCameraDisplayWidget& tile, bool* lowestOnly) {
    const QList<QLabel*> bars = tile.volumeBars();
    int lit = 0;
    for (QLabel* bar : bars)
        if (bar->styleSheet().contains(QLatin1String("#44D27D"))) ++lit;
    if (lowestOnly) {
        *lowestOnly = true;
        for (int i = 0; i < bars.size(); ++i) {
            const bool on = bars.at(i)->styleSheet().contains(QLatin1String("#44D27D"));
            // The list starts with the top bar: with 2 of 5 lit, indices 3 and 4 must be on and 0
            // to 2 off.
            if (on != (i >= bars.size() - lit)) *lowestOnly = false;
        }
    }
    return lit;
}

QImage frame(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

void drain() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        // processEvents alone can leave deleteLater objects alive outside an event loop, so their
        // deletion is forced here; five rounds let a destructor's own postings run too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace TilesTest
