/*
 * Turns a student head dropped on the window into a signal with a user id, a zone and a global
 * rectangle. Entry is decided by the data's format name, the drop by its C++ type.
 */
#include "dragdropwidget.h"

#include "ktmimedata.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>

CDragDropWidget::CDragDropWidget(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    // Seen by nobody, yet still a window that takes the drop.
    setWindowOpacity(0.01);
    setAcceptDrops(true);
}

CDragDropWidget::~CDragDropWidget() = default;

void CDragDropWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() && event->mimeData()->hasFormat(QString::fromLatin1(KtMimeData::kFormat)))
        event->acceptProposedAction();
}

void CDragDropWidget::dropEvent(QDropEvent* event) {
    const auto* data = qobject_cast<const KtMimeData*>(event->mimeData());
    if (!data) {
        qWarning() << "student head drop without the head's record ignored";
        return;
    }
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    const QPoint global = mapToGlobal(event->pos());
    bool onWall = false;
    QRect target(global, QSize(1, 1));
    // The height is measured within this widget, while the target is global. With tileHeight 100
    // and margin 5, y = 110 is still the row and 111 the wall.
    if (event->pos().y() > ui.tileHeight + 2 * ui.margin) {
        // Below the row of seats: a small panel centred on the drop point.
        onWall = true;
        target = QRect(global - QPoint(ui.smallPanelWidth / 2, ui.smallPanelHeight / 2),
                       QSize(ui.smallPanelWidth, ui.smallPanelHeight));
    }
    emit sigHeadDropped(data->m_userInfo.userId, onWall, target);
    event->accept();
}
