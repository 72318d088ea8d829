/*
 * The glyph and the clear button are children of the line edit and lie over it, while the line
 * edit fills this widget. Typing, setText() and the clear button all end in the line edit's
 * textChanged, which shows or hides the button and passes the text on. Focus changes are picked up
 * by an event filter, and Return moves the focus to this widget before it is reported.
 */
#include "commonsearchedit.h"

#include "voclientglobal.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CCommonSearchEdit::CCommonSearchEdit(int fontSize, QWidget* parent)
    : QWidget(parent), m_fontSize(fontSize) {
    // Lets this widget hold the focus itself, which the Return handler below relies on to take it
    // from the line edit.
    setFocusPolicy(Qt::StrongFocus);
    VoClientGlobal::loadIconFont();

    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setFixedHeight(24);
    m_lineEdit->setPlaceholderText(tr("search student"));
    m_lineEdit->installEventFilter(this);

    m_searchIcon = new QLabel(m_lineEdit);
    // Reads the height fixed above, so the glyph's cell is 24 px wide; the fixed height has to be
    // set first.
    m_searchIcon->setFixedWidth(m_lineEdit->height());
    // A click on the glyph goes through to the line edit.
    m_searchIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_searchIcon->setAlignment(Qt::AlignCenter);
    m_searchIcon->setFont(VoClientGlobal::iconFont(fontSize + 2));
    m_searchIcon->setText(QString(QChar(0xE717)));
    m_searchIcon->setContentsMargins(0, 1, 0, 0);

    m_clearButton = new QPushButton(m_lineEdit);
    m_clearButton->setFixedWidth(18);
    m_clearButton->hide();
    // Clicking the button leaves the focus in the line edit, so clearing reports no searchFocusOut
    // and typing can go on.
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    m_clearButton->setFlat(true);
    m_clearButton->setCursor(Qt::PointingHandCursor);
    m_clearButton->setFont(VoClientGlobal::iconFont(fontSize));
    m_clearButton->setText(QString(QChar(0xE70F)));
    m_clearButton->setContentsMargins(0, 1, 0, 0);

    auto* inner = new QHBoxLayout(m_lineEdit);
    inner->setContentsMargins(4, 0, 5, 0);
    inner->setSpacing(0);
    inner->addWidget(m_searchIcon);
    inner->addStretch();
    inner->addWidget(m_clearButton);
    // The inner layout does not move the text, so these margins keep it clear of both children: on
    // the right, the 18 px button and its 5 px margin take 23 of the 26 px.
    m_lineEdit->setTextMargins(26, 0, 26, 0);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_lineEdit);

    m_lineEdit->setStyleSheet(
        QStringLiteral("QLineEdit {border:0px; border-radius:12px; "
                       "background-color:rgba(255,255,255,0.1);color:rgba(255,255,255,0.8); "
                       "font-size:%1px; font-weight:500; }")
            .arg(fontSize));
    m_searchIcon->setStyleSheet(
        QStringLiteral("QLabel{color:rgba(255,255,255,0.3);font-weight:500;}"));
    m_clearButton->setStyleSheet(
        QStringLiteral("QPushButton{color:rgba(255,255,255,0.8);font-weight:500;}"));

    connect(m_lineEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Follows the text even while this widget's signals are blocked.
        m_clearButton->setVisible(!text.isEmpty());
        if (!signalsBlocked()) emit searchTextChanged(text);
    });
    connect(m_lineEdit, &QLineEdit::returnPressed, this, [this] {
        // Taking the focus makes the line edit report its focus-out first.
        setFocus();
        if (!signalsBlocked()) emit searchReturnPressed();
    });
    connect(m_clearButton, &QPushButton::clicked, this, [this] {
        // This already reports the empty text through textChanged.
        m_lineEdit->clear();
        m_clearButton->hide();
    });
}

CCommonSearchEdit::~CCommonSearchEdit() {
    // The line edit is deleted later, by the base class; its last events no longer come to this
    // filter.
    if (m_lineEdit) m_lineEdit->removeEventFilter(this);
}

void CCommonSearchEdit::setPlaceholderText(const QString& text) {
    if (m_lineEdit) m_lineEdit->setPlaceholderText(text);
}

// Reports searchTextChanged like typing does, but not when the text stays the same.
void CCommonSearchEdit::setText(const QString& text) {
    if (m_lineEdit) m_lineEdit->setText(text);
}

QString CCommonSearchEdit::text() const { return m_lineEdit ? m_lineEdit->text() : QString(); }

bool CCommonSearchEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lineEdit) {
        if (event->type() == QEvent::FocusIn && !signalsBlocked()) emit searchFocusIn();
        if (event->type() == QEvent::FocusOut && !signalsBlocked()) emit searchFocusOut();
    }
    return QWidget::eventFilter(watched, event);
}
