/*
 * Items go in through insertElidedItem(), which shortens the shown text to the box's width at that
 * moment and keeps the full text in the tool tip role. That role then feeds both the list's tool
 * tips and the one shown when the mouse enters the box. A press on an empty box takes another
 * path: it asks for the toast and starts the timer that withdraws it.
 */
#include "commoncombobox.h"

#include "kittext.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

namespace {

constexpr ToastType kListToast = static_cast<ToastType>(0);

}  // namespace

CCommonComboBox::CCommonComboBox(QWidget* parent) : QComboBox(parent) {
    if (QAbstractItemView* list = view()) {
        // The list's parent is the popup window that holds it, so the frame, shadow and background
        // are changed there.
        if (QWidget* container = list->parentWidget()) {
            container->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint |
                                      Qt::NoDropShadowWindowHint);
            container->setAttribute(Qt::WA_TranslucentBackground);
        }
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->installEventFilter(this);
    }
}

CCommonComboBox::~CCommonComboBox() {
    if (!m_toastTimer) return;
    m_toastTimer->stop();
    // Disconnected as well as stopped, so no withdrawal can be sent from a box that is being
    // destroyed.
    m_toastTimer->disconnect();
    m_toastTimer->deleteLater();
    m_toastTimer = nullptr;
}

void CCommonComboBox::setElideMargin(int margin) {
    if (m_elideMargin != margin) m_elideMargin = margin;
}

void CCommonComboBox::setEmptyToastEnabled(bool enabled) {
    if (m_emptyToastEnabled != enabled) m_emptyToastEnabled = enabled;
}

void CCommonComboBox::setShowCurrentToolTip(bool show) {
    if (m_showCurrentToolTip != show) m_showCurrentToolTip = show;
}

void CCommonComboBox::insertElidedItem(int index, const QString& text, const QVariant& userData) {
    if (text.isEmpty()) return;
    // With a width of 120 and a margin of 10 the room is 110 px: a 100 px text stays whole, a 150
    // px one is cut with an ellipsis. A later resize does not shorten it anew.
    const int room = width() - m_elideMargin;
    QString shown = text;
    if (room < fontMetrics().horizontalAdvance(text.simplified()))
        shown = fontMetrics().elidedText(text, Qt::ElideRight, room);
    // The row the box really uses: an index past the end appends.
    const int row = qBound(0, index, count());
    // The tool tip goes in under the block too: a change of the current
    // item's data reports its text again.
    blockSignals(true);
    // Only the box's own signals are blocked. The model still reports the new row, so the list
    // stays in step, but an item that becomes current here does so without currentIndexChanged.
    insertItem(row, shown, userData);
    model()->setData(model()->index(row, 0), KitText::toolTipMarkup(text), Qt::ToolTipRole);
    blockSignals(false);
}

void CCommonComboBox::showPopup() {
    QComboBox::showPopup();
    // Has to follow the base call, which places the popup; the move then lowers it by 5 px.
    if (auto* container = findChild<QFrame*>()) container->move(container->pos() + QPoint(0, 5));
}

void CCommonComboBox::mousePressEvent(QMouseEvent* event) {
    if (count() > 0 || !m_emptyToastEnabled) {
        QComboBox::mousePressEvent(event);
        return;
    }
    emit sigToastWidgetVisible(kListToast, true);
    if (!m_toastTimer) {
        m_toastTimer = new QTimer(this);
        m_toastTimer->setInterval(3000);
        m_toastTimer->setSingleShot(true);
        connect(m_toastTimer, &QTimer::timeout, this,
                [this] { emit sigToastWidgetVisible(kListToast, false); });
    }
    // Each press starts the 3000 ms afresh: presses at 0 and 2000 ms give one withdrawal, at 5000
    // ms.
    m_toastTimer->stop();
    m_toastTimer->start();
    // The base class is not called on this path, so the empty list does not open.
    event->accept();
}

bool CCommonComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (event && event->type() == QEvent::ToolTip && watched == view()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = view()->indexAt(help->pos());
        // A row without a tip of its own also clears the tip left from the row before.
        if (index.isValid() && index.data(Qt::ToolTipRole).toString().isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void CCommonComboBox::enterEvent(QEvent* event) {
    Q_UNUSED(event);
    if (!m_showCurrentToolTip) return;
    const QString tip = currentData(Qt::ToolTipRole).toString();
    if (!tip.isEmpty()) QToolTip::showText(QCursor::pos(), KitText::toolTipMarkup(tip));
}

void CCommonComboBox::leaveEvent(QEvent* event) {
    Q_UNUSED(event);
    // Hides a tip only if this box may have shown one.
    if (m_showCurrentToolTip) QToolTip::hideText();
}
