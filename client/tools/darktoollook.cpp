/*
 * Builds the pieces the dark tool windows have in common. Colours and most sizes come from the
 * caller's style sheet, which finds the widgets by the object names set here, so a name and its
 * selector must change together.
 */
#include "darktoollook.h"

#include "voclientglobal.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace DarkToolLook {

QHBoxLayout* row(int left, int top, int right, int bottom, QWidget* host, int spacing) {
    // Without a host the layout has no parent yet; the caller must add it to another layout, which
    // then owns it.
    auto* layout = host ? new QHBoxLayout(host) : new QHBoxLayout;
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(spacing);
    return layout;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent, bool flat) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(flat);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QPushButton* addTitleRow(QVBoxLayout* column, QWidget* parent, const QString& title,
                         const char* separatorName) {
    QHBoxLayout* titleRow = row(20, 10, 20, 10);
    auto* label = new QLabel(title, parent);
    label->setObjectName(QStringLiteral("title_label"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The close sign is a private-use character, so the icon font has to be loaded before the
    // button asks for it.
    VoClientGlobal::loadIconFont();
    QPushButton* close = button("close_button", QString(QChar(0xE70C)), parent, true);
    close->setFont(VoClientGlobal::iconFont(16));
    titleRow->addWidget(label);
    titleRow->addStretch();
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    auto* separator = new QLabel(parent);
    separator->setObjectName(QString::fromLatin1(separatorName));
    separator->setFixedHeight(1);
    column->addWidget(separator);
    return close;
}

void castShadow(QWidget* window) {
    auto* shadow = new QGraphicsDropShadowEffect(window);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#323232")));
    shadow->setOffset(0, 0);
    // The widget takes ownership of the effect and deletes one set earlier.
    window->setGraphicsEffect(shadow);
}

}  // namespace DarkToolLook
