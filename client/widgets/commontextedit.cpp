/*
 * Limits how much text an edit holds and shows the running count in its bottom-right corner. A
 * text change runs one slot, which cuts any excess, stores the length, refreshes the label and
 * signals when the text crosses the minimum. Setting the length range alone neither cuts the
 * present text nor signals.
 */
#include "commontextedit.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

CCommonTextEdit::CCommonTextEdit(QWidget* parent) : QTextEdit(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 6, 4);
    row->setSpacing(0);
    m_countLabel = new QLabel(QStringLiteral("0/%1").arg(m_maxLength), this);
    m_countLabel->setObjectName(QStringLiteral("count_label"));
    row->addWidget(m_countLabel, 0, Qt::AlignBottom | Qt::AlignRight);
    layout->addLayout(row);

    connect(this, &QTextEdit::textChanged, this, &CCommonTextEdit::onTextChanged);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::NoContextMenu);
    moveCursor(QTextCursor::End);
}

CCommonTextEdit::~CCommonTextEdit() { disconnect(); }

void CCommonTextEdit::setLengthRange(int minLength, int maxLength) {
    m_minLength = minLength;
    m_maxLength = maxLength;
}

void CCommonTextEdit::setCurrentLength(int length) {
    m_currentLength = length;
    updateCountLabel();
}

void CCommonTextEdit::updateCountLabel() {
    const QSignalBlocker blocker(m_countLabel);
    m_countLabel->setText(QStringLiteral("%1/%2").arg(m_currentLength).arg(m_maxLength));
}

void CCommonTextEdit::onTextChanged() {
    QString text = toPlainText();
    int length = text.length();
    // A negative maximum would cut forever.
    const int limit = qMax(0, m_maxLength);
    if (length > limit) {
        const int excess = length - limit;
        qInfo() << "CCommonTextEdit: text of" << length << "characters cut to" << limit;
        // With limit 50, pasting 5 characters at position 10 of a 48-character text gives length
        // 53, excess 3 and cursor 15. Characters 12 to 14, the tail of the paste, go and the
        // cursor returns to 12.
        const int pos = textCursor().position();
        // Setting the text back runs this slot again, within the limit.
        if (pos >= excess) {
            // What was just typed or pasted beyond the limit goes.
            text.remove(pos - excess, excess);
            setPlainText(text);
            QTextCursor cursor = textCursor();
            cursor.setPosition(pos - excess);
            setTextCursor(cursor);
        } else {
            setPlainText(text.left(limit));
            moveCursor(QTextCursor::End);
        }
        length = toPlainText().length();
    }
    // After a cut, the nested run has already stored this length and settled the state, so the
    // outer run finds nothing more to signal.
    setCurrentLength(length);
    updateCountLabel();
    // An empty text never counts as having reached the minimum: with the default minimum 0, the
    // first character emits false.
    if (m_belowMinimum && length > 0 && length >= m_minLength) {
        emit sigStateChanged(false);
        m_belowMinimum = false;
    } else if (!m_belowMinimum && length < m_minLength) {
        emit sigStateChanged(true);
        m_belowMinimum = true;
    }
}
