#include "examwidgets.h"

#include "session/ktvocore.h"
#include "toastmessage.h"

#include <QDebug>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

namespace ExamWidgets {

QLabel* label(const QString& objectName, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

QPushButton* flatButton(const QString& objectName, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

void paintStyledBackground(QWidget* widget) {
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

void setSelector(QWidget* widget, const char* name, const QVariant& value) {
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void toast(const QString& text, int type) {
    CToastMessage::showToast(text, type,
                             qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow()), 3000);
}

void warn(const char* where, const QString& text) {
    qWarning().noquote() << QLatin1String(where) + QLatin1String(": ") + text;
}

void clearRows(QListWidget* list) {
    const int count = list->count();
    for (int i = 0; i < count; ++i) {
        if (QWidget* row = list->itemWidget(list->item(0))) {
            // Nothing the old row still has queued may reach the page.
            row->disconnect();
            row->deleteLater();
        }
        delete list->takeItem(0);
    }
}

void setUpList(QListWidget* list) {
    list->setFrameShape(QFrame::NoFrame);
    list->setFocusPolicy(Qt::NoFocus);
    list->setAutoScroll(false);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
}

QString thinScrollBarStyle(const QString& selector) {
    return QStringLiteral(
               "%1 QScrollBar:vertical{width:4px;background:transparent;margin:0px;border:none;}"
               "%1 QScrollBar::handle:vertical{background:rgba(255, 255, 255, 0.2);"
               "border-radius:2px;min-height:20px;}"
               "%1 QScrollBar::add-line:vertical,%1 QScrollBar::sub-line:vertical{height:0px;}"
               "%1 QScrollBar::add-page:vertical,%1 QScrollBar::sub-page:vertical{"
               "background:transparent;}")
        .arg(selector);
}

}  // namespace ExamWidgets
