// Dragging student tiles between the stage row, the video wall and the right
// column, and resizing wall tiles by their corners.
#include "ccameradisplaywidget.h"
#include "ccameradisplaywidget_p.h"

#include "ccamerahovertoolarrowwidget.h"
#include "cstudyroommanager.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "tiledropareas.h"
#include "trackreporter.h"
#include "videopkgate.h"
#include "voclientglobal.h"

#include <QEvent>
#include <QMouseEvent>
#include <QtGlobal>

namespace {

// Must be exceeded on one axis: 3 pixels are still a click, 4 start a drag.
const int kDragThreshold = 3;
const int kCornerSize = 8;
// How many pixels a tile's right edge may fall short of the right column's edge and still count as
// reaching it.
const int kRightEdgeSlack = 4;

using CameraTile::core;
using CameraTile::track;

// p.x in [left, right - w / 2] and p.y in [top, bottom].
bool dropsInto(const QRect& area, const QPoint& p, int w) {
    // Tests the tile's top-left corner, not the cursor. The right limit keeps about half the width
    // inside: with left 0, right 1000 and w 200, x may run from 0 to 900. The tile's height plays
    // no part.
    return p.x() >= area.left() && p.x() <= area.right() - w / 2 && p.y() >= area.top() &&
           p.y() <= area.bottom();
}

}  // namespace

// QWidget::event hands the release on to mouseReleaseEvent, so this look at the drag state has to
// come before that call. A plain click opens the hover tool; a drag or a corner resize does not.
bool CCameraDisplayWidget::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // Seen before the release handler clears the grabbed corner.
        if (m_isStudentTile == 1 && (core()->isSelfTeacher() || core()->isSelfTutor()) &&
            !m_dragging && m_resizeEdge == 0)
            showHoverTool();
        break;
    case QEvent::Leave:
        m_resizeEdge = 0;
        unsetCursor();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// The role is tested first, then the operation control. The disabled flag is fetched only because
// the call returns both.
bool CCameraDisplayWidget::mayMoveUsers() const {
    if (!core()->isSelfTeacher() && !core()->isSelfTutor()) return false;
    bool allowed = false;
    bool disabled = false;
    core()->getOperationControl(KtGlobal::OperationControlType::USER_ITEM, allowed, disabled);
    return allowed;
}

// Only mouseMoveEvent asks this; presses and releases are still handled during an exam, a study
// room or a PK.
bool CCameraDisplayWidget::mouseMovesBlocked() const {
    return core()->isClassroomExamStarted() || CStudyRoomManager::instance()->isStudyRoomStarted() ||
           IVideoPKGate::current()->isPKInProgress();
}

// Keeps the start of the gesture twice: m_pressTopLeft in screen coordinates, to tell whether the
// tile moved, and m_pressGeometry as the widget's own geometry, for putting it back and comparing
// widths.
void CCameraDisplayWidget::mousePressEvent(QMouseEvent* event) {
    if (m_isStudentTile == 1 && event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_pressTopLeft = mapToGlobal(QPoint(0, 0));
        m_pressGeometry = geometry();
        m_pressOffset = event->globalPos() - m_pressTopLeft;
        m_pressGlobalPos = event->globalPos();
        m_lastGlobalPos = event->globalPos();
        m_pressed = m_pressOffset.y() >= 0;
        updateResizeEdge(event->pos());
        event->accept();
    }
    if (m_positionKind == 1) track("rhww");
    QWidget::mousePressEvent(event);
}

void CCameraDisplayWidget::mouseMoveEvent(QMouseEvent* event) {
    if (parentWidget()) m_posInParent = pos();
    if (mouseMovesBlocked()) return;
    const QPoint global = event->globalPos();
    // The corner is frozen while pressed; otherwise a quick resize would lose it once the cursor
    // left the 8-pixel zone.
    if (!m_pressed) updateResizeEdge(event->pos());

    if (m_resizeEdge != 0 && m_pressed) {
        if (m_hoverTool) m_hoverTool->hide();
        // Skipped moves do not update m_lastGlobalPos, so when the cursor returns to the content
        // area the next step covers the whole distance since the last accepted point.
        if (m_mainWindow && !tileDropAreas(m_mainWindow).content.contains(global)) return;
        resizeByDrag(global);
        m_lastGlobalPos = global;
        return;
    }

    if (m_pressed && (event->buttons() & Qt::LeftButton) && m_pressOffset.y() != -1) {
        const QPoint moved = global - m_pressGlobalPos;
        if (qAbs(moved.x()) > kDragThreshold || qAbs(moved.y()) > kDragThreshold) {
            // Set even for a user who may not move tiles, so that the release after such a drag
            // does not open the hover tool.
            m_dragging = true;
            if (m_hoverTool) m_hoverTool->hide();
            if (mayMoveUsers() && m_mainWindow) {
                // Keeps the grabbed point under the cursor: grabbed at (30, 20) inside the tile
                // with the cursor at (500, 400), the tile goes to (470, 380).
                QPoint topLeft = global - m_pressOffset;
                if (!m_toolWindowMode && core()->isUseCefSelfRendering()) {
                    setToolWindow(true);
                    show();
                }
                // Clamping works in screen coordinates, so the conversion for a child widget has
                // to come after it.
                topLeft = VoClientGlobal::clampPosToRect(QRect(topLeft, size()),
                                                         tileDropAreas(m_mainWindow).content);
                if (!m_toolWindowMode && parentWidget())
                    topLeft = parentWidget()->mapFromGlobal(topLeft);
                if (m_positionKind == 0) raise();
                move(topLeft);
            }
        } else {
            m_dragging = false;
        }
    }
    m_lastGlobalPos = global;
    QWidget::mouseMoveEvent(event);
}

// A resize ends in placeOnWall and any other press in dropTile, which does nothing if the tile has
// not moved. The corner and the pressed flag are cleared only after they were used.
void CCameraDisplayWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pressed) {
        if (m_resizeEdge != 0)
            placeOnWall(false);
        else
            dropTile();
    }
    m_resizeEdge = 0;
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}

// Codes are 1 top left, 2 top right, 3 bottom left, 4 bottom right and 0 for none; resizeByDrag
// relies on them. Only the class holder gets corners, and only on wall tiles. On a 200 x 150 tile
// they begin at x <= 8 or >= 192 and y <= 8 or >= 142.
void CCameraDisplayWidget::updateResizeEdge(const QPoint& p) {
    m_resizeEdge = 0;
    if (m_positionKind != 1 || !core()->isSelfClassHolder()) return;
    const int w = width();
    const int h = height();
    const bool left = p.x() <= kCornerSize;
    const bool right = p.x() >= w - kCornerSize;
    const bool top = p.y() <= kCornerSize;
    const bool bottom = p.y() >= h - kCornerSize;
    if (left && top) {
        m_resizeEdge = 1;
        setCursor(Qt::SizeFDiagCursor);
    } else if (left && bottom) {
        m_resizeEdge = 3;
        setCursor(Qt::SizeBDiagCursor);
    } else if (right && top) {
        m_resizeEdge = 2;
        setCursor(Qt::SizeBDiagCursor);
    } else if (right && bottom) {
        m_resizeEdge = 4;
        setCursor(Qt::SizeFDiagCursor);
    } else {
        unsetCursor();
    }
}

int CCameraDisplayWidget::clampWallWidth(int width) const {
    const UIMessage& ui = core()->m_uiMessage;
    // The qMax keeps the upper limit from falling below the lower one, as qBound requires. With
    // tileWidth 160 and largePanelWidth 640, 100 becomes 160 and 700 becomes 640.
    return qBound<int>(ui.tileWidth, width, qMax(ui.tileWidth, ui.largePanelWidth));
}

void CCameraDisplayWidget::resizeByDrag(const QPoint& globalPos) {
    const UIMessage& ui = core()->m_uiMessage;
    const int dx = globalPos.x() - m_lastGlobalPos.x();
    const int dy = globalPos.y() - m_lastGlobalPos.y();
    // The axis with the larger movement leads, with its sign. Corner 1 dragged by (-10, -4) gives
    // d = -10 and a tile 10 wider. Corners 2 and 3 use dy alone, because there growing means
    // opposite signs on the two axes.
    const int d = qAbs(dy) < qAbs(dx) ? dx : dy;
    int w = width();
    switch (m_resizeEdge) {
    case 1: w -= d; break;
    case 2: w -= dy; break;
    case 3: w += dy; break;
    case 4: w += d; break;
    default: return;
    }
    w = clampWallWidth(w);
    // The height follows the small panel's proportions: for a 160 x 90 panel, width 320 gives 180.
    // Without a panel width the current height stays.
    const int h = ui.smallPanelWidth > 0 ? w * ui.smallPanelHeight / ui.smallPanelWidth : height();
    // The corner opposite the grabbed one stays where it is.
    const QRect g = geometry();
    // QRect::right() is left + width - 1, hence the + 1. A tile at x 100 and 200 wide ends at 299;
    // grown to 220 it moves to x 80 and still ends at 299.
    switch (m_resizeEdge) {
    case 1: move(g.right() - w + 1, g.bottom() - h + 1); break;
    case 2: move(g.left(), g.bottom() - h + 1); break;
    case 3: move(g.right() - w + 1, g.top()); break;
    default: break;
    }
    setTileSize(w, h);
}

// Also reports tiles already on the wall after a move or resize. The rectangle is in screen
// coordinates in tool window mode, otherwise in the parent's. justPlaced suppresses the size
// event, since a tile from the row has just changed its size anyway.
void CCameraDisplayWidget::placeOnWall(bool justPlaced) {
    if (!m_mainWindow) return;
    const QRect courseware = tileDropAreas(m_mainWindow).courseware;
    QPoint topLeft =
        VoClientGlobal::clampPosToRect(QRect(mapToGlobal(QPoint(0, 0)), size()), courseware);
    if (!m_toolWindowMode && parentWidget()) topLeft = parentWidget()->mapFromGlobal(topLeft);
    move(topLeft);
    CTableMicController::instance()->userStepUp(VoClientGlobal::TABLE_TO_WALL, m_userInfo.userId,
                                                -1, QRect(topLeft, size()));
    if (!justPlaced && width() != m_pressGeometry.width())
        track(width() > m_pressGeometry.width() ? "wall_win_large" : "wall_win_small");
}

// For a tile that changed between row and wall; moving it within the wall does not come here.
void CCameraDisplayWidget::arrive() {
    emit sigOpenUserMic(m_userInfo.userId);
    m_autoScreenshotTaken = false;
    scheduleFirstImageNotice();
}

// Areas are tried in order: stage row, courseware, right column. The first match wins, and a drop
// outside them all puts the tile back.
void CCameraDisplayWidget::dropTile() {
    const QPoint p = mapToGlobal(QPoint(0, 0));
    if (p == m_pressTopLeft || !m_mainWindow) return;
    const TileDropAreas areas = tileDropAreas(m_mainWindow);
    const int w = width();

    if (dropsInto(areas.stageRow, p, w)) {
        if (m_toolWindowMode) {
            setToolWindow(false);
            show();
        }
        // A row tile dropped on the row returns to its old place, so the order of the row does not
        // change.
        if (m_positionKind == 0) {
            restorePosition();
            return;
        }
        m_positionKind = 0;
        applyPositionSize();
        updateBackgroundStyle();
        emit sigMoveToListEnd(m_userInfo.userId);
        emit sigLayoutTopStudentCamera();
        CTableMicController::instance()->userStepUp(VoClientGlobal::WALL_TO_TABLE,
                                                    m_userInfo.userId, -1, QRect());
        arrive();
        return;
    }

    if (dropsInto(areas.courseware, p, w)) {
        const bool fromRow = m_positionKind == 0;
        if (fromRow) {
            m_positionKind = 1;
            applyPositionSize();
            raise();
            updateBackgroundStyle();
        }
        if (!m_toolWindowMode && core()->isUseCefSelfRendering()) {
            setToolWindow(true);
            show();
        }
        // Comes after the size and window mode are settled, because it reads both to work out the
        // rectangle it reports.
        placeOnWall(fromRow);
        if (fromRow) {
            emit sigLayoutTopStudentCamera();
            arrive();
        }
        return;
    }

    const QRect& right = areas.rightColumn;
    // Either test is enough. With the column at 1000, 200 wide, and a tile 150 wide, x 1046 leaves
    // a gap of 4 and counts at any height; inside the column's height x 925 is already enough, as
    // the area is widened by half a tile.
    const bool reachesRightEdge = right.left() + right.width() - p.x() - w <= kRightEdgeSlack;
    const QRect widened = right.adjusted(-w / 2, 0, 0, 0);
    if (!reachesRightEdge && !widened.contains(p)) {
        restorePosition();
        return;
    }
    // The tile stays where it was dropped until the owner removes or moves it.
    CTableMicController::instance()->userStepDown(m_userInfo.userId);
}

void CCameraDisplayWidget::restorePosition() {
    if (m_positionKind == 0) {
        if (m_toolWindowMode) {
            setToolWindow(false);
            show();
        }
        move(m_pressGeometry.topLeft());
        return;
    }
    if (!m_toolWindowMode && core()->isUseCefSelfRendering()) {
        setToolWindow(true);
        show();
    }
    // A tool window is placed in screen coordinates and a child in its parent's, so each mode
    // needs its own saved corner.
    move(m_toolWindowMode ? m_pressTopLeft : m_pressGeometry.topLeft());
}
