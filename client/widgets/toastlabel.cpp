#include "toastlabel.h"

#include "kitgeometry.h"

#include <QApplication>
#include <QDebug>
#include <QTimer>

CToastLabel::CToastLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setStyleSheet(QStringLiteral(
        "QLabel{padding:6px 15px 7px 15px;min-height:17px;border-radius:6px;"
        "background-color:rgba(0, 0, 0, 0.8);color:#ffffff;font-family:\"Microsoft YaHei\";"
        "font-size:12px;font-weight:500;line-height:17px;qproperty-alignment:AlignCenter;}"));
}

CToastLabel* CToastLabel::create(const QString& text, QWidget*& window,
                                 const QString& objectName) {
    if (!window) window = QApplication::activeWindow();
    if (!window) return nullptr;
    // What a person was told shows in the log too, as with CToastMessage.
    qInfo().noquote() << "toast shown:" << text;
    auto* label = new CToastLabel(text, window);
    label->setAttribute(Qt::WA_DeleteOnClose);
    label->setWordWrap(false);
    label->setMaximumWidth(640);
    if (!objectName.isEmpty()) label->setObjectName(objectName);
    label->adjustSize();
    return label;
}

void CToastLabel::start(const QPoint& pos, int msec) {
    move(pos);
    show();
    raise();
    QTimer::singleShot(msec, this, &QWidget::close);
}

void CToastLabel::showToast(const QString& text, QWidget* window, int msec,
                            const QString& objectName) {
    CToastLabel* label = create(text, window, objectName);
    if (!label) return;
    label->start(KitGeometry::toastLabelCentred(window->contentsRect(), label->size()), msec);
}

void CToastLabel::showToastAboveRect(const QString& text, QWidget* window, const QRect& rect,
                                     int msec, const QString& objectName) {
    CToastLabel* label = create(text, window, objectName);
    if (!label) return;
    label->start(KitGeometry::toastLabelAboveRect(window->contentsRect(), rect, label->size()),
                 msec);
}
