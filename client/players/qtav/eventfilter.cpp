#include "eventfilter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGraphicsSceneContextMenuEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <cmath>

#include "qtav_about.h"
#include "qtav_avplayer.h"
#include "qtav_videorenderer.h"

EventFilter::EventFilter(QObject* parent) : QObject(parent) {}

EventFilter::~EventFilter() {
    delete menu;
}

void EventFilter::openLocalFile() {
    const QString file = QFileDialog::getOpenFileName(nullptr, tr("Open a video"));
    if (file.isEmpty()) return;
    if (auto* player = qobject_cast<QtAV::AVPlayer*>(parent())) player->play(file);
}

void EventFilter::openUrl() {
    const QString url = QInputDialog::getText(nullptr, tr("Open an url"), tr("Url"));
    if (url.isEmpty()) return;
    if (auto* player = qobject_cast<QtAV::AVPlayer*>(parent())) player->play(url);
}

void EventFilter::about() {
    QtAV::about();
}

void EventFilter::aboutFFmpeg() {
    QtAV::aboutFFmpeg();
}

void EventFilter::help() {
    emit helpRequested();
}

void EventFilter::showMenu(const QPoint& pos) {
    if (!menu) {
        menu = new QMenu;
        menu->addAction(tr("Open"), this, SLOT(openLocalFile()));
        menu->addAction(tr("Open Url"), this, SLOT(openUrl()));
        menu->addSeparator();
        menu->addAction(tr("About"), this, SLOT(about()));
        menu->addAction(tr("Help"), this, SLOT(help()));
        menu->addSeparator();
    }
    menu->exec(pos);
}

namespace {

void stepSpeed(QtAV::AVPlayer* player, bool up) {
    qreal s = player->speed();
    const qreal step = s < 1.4 ? 0.02 : 0.05;
    s += up ? step : -step;
    if (std::fabs(s - 1.0) <= 0.01) s = 1.0;
    if (!up && s < 0) s = 0;
    player->setSpeed(s);
}

void stepVolume(QtAV::AudioOutput* ao, bool up) {
    const qreal v = ao->volume();
    const qreal step = v > 0.5 ? 0.1 : v > 0.1 ? 0.05 : 0.025;
    ao->setVolume(up ? v + step : v - step);
    qDebug("vol = %.3f", ao->volume());
}

}  // namespace

bool EventFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* player = qobject_cast<QtAV::AVPlayer*>(parent());
    if (!player || !player->renderer() || !player->renderer()->widget()) return false;
    if (watched != player->renderer()->widget()) return false;
    QtAV::VideoRenderer* renderer = player->renderer();

    switch (event->type()) {
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                QWidget* w = qobject_cast<QWidget*>(player->parent());
                if (w) {
                    if (w->windowState() == Qt::WindowFullScreen)
                        w->setWindowState(w->windowState() & ~Qt::WindowFullScreen);
                    else
                        w->showFullScreen();
                }
            }
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (e->mimeData()->hasUrls())
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->mimeData()->hasUrls()) {
                const QString path = e->mimeData()->urls().first().toLocalFile();
                player->stop();
                player->play(path);
                e->acceptProposedAction();
            } else {
                e->ignore();
            }
            return true;
        }
        case QEvent::ContextMenu:
            showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::GraphicsSceneContextMenu:
            showMenu(static_cast<QGraphicsSceneContextMenuEvent*>(event)->screenPos());
            return true;
        case QEvent::KeyPress:
            break;
        default:
            return false;
    }

    auto* ke = static_cast<QKeyEvent*>(event);
    const bool ctrl = ke->modifiers() == Qt::ControlModifier;
    QtAV::AudioOutput* ao = player->audio();
    switch (ke->key()) {
        case Qt::Key_Left:
            qDebug("<-");
            player->setSeekType(ke->isAutoRepeat() ? QtAV::KeyFrameSeek : QtAV::AccurateSeek);
            player->seekBackward();
            return true;
        case Qt::Key_Right:
            qDebug("->");
            player->setSeekType(ke->isAutoRepeat() ? QtAV::KeyFrameSeek : QtAV::AccurateSeek);
            player->seekForward();
            return true;
        case Qt::Key_Up:
            if (ctrl)
                stepSpeed(player, true);
            else if (ao && ao->isAvailable())
                stepVolume(ao, true);
            return true;
        case Qt::Key_Down:
            if (ctrl)
                stepSpeed(player, false);
            else if (ao && ao->isAvailable())
                stepVolume(ao, false);
            return true;
        case Qt::Key_F1:
            help();
            return true;
        case Qt::Key_Escape:
        case Qt::Key_Q:
            qApp->quit();
            return true;
        case Qt::Key_Space:
            qDebug("isPaused = %d", player->isPaused());
            return true;
        case Qt::Key_0:
            player->seek(0);
            return true;
        case Qt::Key_A: {
            const int mode = (int(renderer->outAspectRatioMode()) + 1) % 2;
            renderer->setOutAspectRatioMode(QtAV::VideoRenderer::OutAspectRatioMode(mode));
            return true;
        }
        case Qt::Key_B:
            player->stepBackward();
            return true;
        case Qt::Key_C:
            player->videoCapture()->capture();
            return true;
        case Qt::Key_D:
            player->setNotifyInterval(player->notifyInterval() - 100);
            return true;
        case Qt::Key_F: {
            QWidget* w = QApplication::activeWindow();
            if (!w) return false;
            w->setWindowState(w->windowState() ^ Qt::WindowFullScreen);
            return true;
        }
        case Qt::Key_M:
            if (ao) ao->setMute(!ao->isMute());
            return true;
        case Qt::Key_N:
            player->stepForward();
            return true;
        case Qt::Key_O:
            if (ctrl)
                openLocalFile();
            else
                emit showNextOSD();
            return true;
        case Qt::Key_P:
            player->stop();
            player->play();
            return true;
        case Qt::Key_R:
            renderer->setOrientation(renderer->orientation() + 90);
            qDebug("orientation: %d", renderer->orientation());
            return true;
        case Qt::Key_S:
            player->stop();
            return true;
        case Qt::Key_T: {
            QWidget* w = QApplication::activeWindow();
            if (!w) return false;
            w->setWindowFlags(w->windowFlags() ^ Qt::WindowStaysOnTopHint);
            w->show();
            return true;
        }
        case Qt::Key_U:
            player->setNotifyInterval(player->notifyInterval() + 100);
            return true;
        default:
            return false;
    }
}

// ---- WindowEventFilter --------------------------------------------------------------

WindowEventFilter::WindowEventFilter(QWidget* window) : QObject(window), mpWindow(window) {}

bool WindowEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != mpWindow) return false;
    switch (event->type()) {
        case QEvent::WindowStateChange: {
            auto* e = static_cast<QWindowStateChangeEvent*>(event);
            mpWindow->updateGeometry();
            if ((mpWindow->windowState() & Qt::WindowFullScreen) ||
                (e->oldState() & Qt::WindowFullScreen))
                emit fullscreenChanged();
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                gMousePos = e->globalPos();
                iMousePos = e->pos();
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                gMousePos = QPoint();
                iMousePos = QPoint();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (!iMousePos.isNull() && !gMousePos.isNull()) {
                mpWindow->move(mpWindow->pos() + e->globalPos() - gMousePos);
                gMousePos = e->globalPos();
            }
            break;
        }
        default:
            break;
    }
    return false;
}
