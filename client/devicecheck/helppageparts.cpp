#include "helppageparts.h"

#include "voclientglobal.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace HelpPageParts {

QPushButton* glyphButton(const char* objectName, ushort glyph, int pixelSize, QWidget* parent) {
    VoClientGlobal::loadIconFont();
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFont(VoClientGlobal::iconFont(pixelSize));
    button->setText(QString(QChar(glyph)));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // A push button grows with its row; a glyph button keeps to its glyph.
    button->setFixedSize(pixelSize + 8, pixelSize + 8);
    return button;
}

QLabel* separatorLine(const char* objectName, QWidget* parent) {
    auto* line = new QLabel(parent);
    line->setObjectName(QString::fromLatin1(objectName));
    line->setFixedHeight(1);
    return line;
}

void paintStyledBackground(QWidget* page) {
    QStyleOption option;
    option.initFrom(page);
    QPainter painter(page);
    page->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, page);
}

}  // namespace HelpPageParts
