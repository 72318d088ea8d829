/*
 * Draws a chooser row with two labels laid over a push button and keeps its subject. The selected
 * state is separate from the button's own checked state and changes only through setSelected.
 */
#include "cselectbutton.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
const char kSelectedLook[] =
    "QLabel{background:transparent;font-size:14px;color:rgb(255,255,255);}";
const char kPlainLook[] =
    "QLabel{background:transparent;font-size:14px;color:rgba(255,255,255,0.5);}";
}  // namespace

CSelectButton::CSelectButton(const RedPacketsSubject& subject, QWidget* parent)
    : QPushButton(parent), m_subject(subject) {
    setStyleSheet(QStringLiteral("QPushButton{outline: none;border-style:solid;background:transparent;}"
                                 "QPushButton:hover{background-color:rgb(59,59,59);}"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(0);
    m_textLabel = new QLabel(subject.reservedText, this);
    m_countLabel = new QLabel(QString::number(subject.spareNumber) + QStringLiteral("人"), this);
    row->addWidget(m_textLabel);
    row->addStretch();
    row->addWidget(m_countLabel);
    // Gives both labels their first look, so it has to follow their creation.
    setSelected(false);
}

CSelectButton::~CSelectButton() = default;

// Restyles the labels only; clearing the selection of other rows is left to the caller.
void CSelectButton::setSelected(bool selected) {
    m_selected = selected;
    const QString look = QString::fromLatin1(selected ? kSelectedLook : kPlainLook);
    m_textLabel->setStyleSheet(look);
    m_countLabel->setStyleSheet(look);
}
