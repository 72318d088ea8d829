/*
 * Makes the pieces that the help pages share and hands them back with object names, by which style
 * sheets and logPlaces can find them. The functions keep no state between calls. The two logging
 * functions put their work off by one turn of the event loop, while the corner clipping and the
 * background painting act on the page at once.
 */
#include "helppageparts.h"

#include "voclientglobal.h"

#include <QDebug>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <QAbstractButton>
#include <QBitmap>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace HelpPageParts {

QPushButton* glyphButton(const char* objectName, ushort glyph, int pixelSize, QWidget* parent) {
    // The font is loaded before it is asked for: the glyphs are private-use code points, which
    // ordinary fonts do not draw.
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

// Both out pointers must be valid, as they are written unconditionally. The buttons come out 22
// and 24 px wide (14 + 8 and 16 + 8), so the equal stretches leave the title within 1 px of the
// true centre. The row has no parent yet; the caller adds it to the page's layout.
QHBoxLayout* headerRow(const QString& title, QWidget* page, QPushButton** back,
                       QPushButton** close) {
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 15, 20, 15);
    header->setSpacing(0);
    *back = glyphButton("back_button", 0xE650, 14, page);
    auto* label = new QLabel(title, page);
    label->setObjectName(QStringLiteral("title_label"));
    label->setAlignment(Qt::AlignCenter);
    *close = glyphButton("close_button", 0xE653, 16, page);
    header->addWidget(*back);
    header->addStretch();
    header->addWidget(label);
    header->addStretch();
    header->addWidget(*close);
    return header;
}

void roundCorners(QWidget* page) {
    QBitmap mask(page->size());
    // Bits left at color0 are cut away from the page, and those painted with color1 stay visible.
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(page->rect(), 8, 8);
    // Painting has to be finished before the bitmap is handed over as the mask.
    painter.end();
    page->setMask(mask);
}

void logPlaces(QWidget* page, const QStringList& names, const QString& who) {
    // The page is the timer's context, so the call is dropped if the page is deleted first. The
    // names are captured by value because the caller's list may be gone by then.
    QTimer::singleShot(0, page, [page, names, who] {
        for (const QString& name : names) {
            auto* w = page->findChild<QWidget*>(name);
            // An unknown name or a hidden control is passed over without a log line.
            if (!w || !w->isVisible()) continue;
            qInfo().noquote() << QStringLiteral("%1 %2 at %3")
                                     .arg(who, name, VoClientGlobal::globalPlaceText(w));
        }
    });
}

void logGroupPlaces(QButtonGroup* group, const QString& who) {
    if (!group) return;
    // With the group as context, its raw pointer is not used after the group has been deleted.
    QTimer::singleShot(0, group, [group, who] {
        for (QAbstractButton* b : group->buttons()) {
            if (!b->isVisible()) continue;
            qInfo().noquote() << QStringLiteral("%1 %2 at %3")
                                     .arg(who)
                                     .arg(group->id(b))
                                     .arg(VoClientGlobal::globalPlaceText(b));
        }
    });
}

void paintStyledBackground(QWidget* page) {
    QStyleOption option;
    option.initFrom(page);
    // Qt lets a painter open on a widget only during its paint event, so this is to be called from
    // a paintEvent override.
    QPainter painter(page);
    page->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, page);
}

}  // namespace HelpPageParts
