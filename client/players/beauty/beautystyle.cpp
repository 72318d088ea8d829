/*
 * Applies the shared look of the beauty pages' scroll areas through widget settings and three
 * separate style sheets, for the area, its viewport and its vertical bar.
 */
#include "beautystyle.h"

#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>

namespace BeautyStyle {

void styleScrollArea(QScrollArea* area, int width, int handleLength, const QString& handleColour,
                     const QString& hoverColour, const QString& areaRule) {
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setContextMenuPolicy(Qt::NoContextMenu);
    area->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // areaRule is pasted inside the QScrollArea block, so it must consist of complete
    // declarations, each ended by a semicolon.
    area->setStyleSheet(
        QStringLiteral("QScrollArea{background:transparent;border:none;%1}").arg(areaRule));
    area->viewport()->setStyleSheet(QStringLiteral("background:transparent;"));
    // Equal minimum and maximum heights keep the handle at one length however long the content is.
    // The radius is half the width in whole pixels: a width of 4 gives 2.
    area->verticalScrollBar()->setStyleSheet(
        QStringLiteral(
            "QScrollBar:vertical{width:%1px;background:transparent;margin:0px;}"
            "QScrollBar::handle:vertical{min-height:%2px;max-height:%2px;border-radius:%3px;"
            "background:%4;}"
            "QScrollBar::handle:vertical:hover{background:%5;}"
            "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:none;}"
            "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
            .arg(width)
            .arg(handleLength)
            .arg(width / 2)
            .arg(handleColour, hoverColour));
}

}  // namespace BeautyStyle
