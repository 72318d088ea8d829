/*
 * Turns the focus, text and Return signals of one search box into four signals for the owner:
 * start, editing, finish and cancel. The only state is the box's text and whether the cancel
 * button is showing. Text set by code goes in behind a signal blocker, so listeners hear of typing
 * alone.
 */
#include "cstudentsearchwidget.h"

#include "commonsearchedit.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QCursor>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

CStudentSearchWidget::CStudentSearchWidget(QWidget* parent) : QWidget(parent) {
    setFixedHeight(39);
    m_searchEdit = new CCommonSearchEdit(12, this);
    m_searchEdit->setFixedHeight(24);
    m_searchEdit->lineEdit()->setMaxLength(kMaxTextLength);
    m_cancelButton = new QPushButton(tr("cancel"), this);
    m_cancelButton->setFixedWidth(30);
    m_cancelButton->setCursor(Qt::PointingHandCursor);
    m_cancelButton->setStyleSheet(QStringLiteral(
        "QPushButton{color:#FFFFFF;font-size:12px;line-height:17px;font-weight:500;}"));
    m_cancelButton->hide();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 5);
    row->setSpacing(0);
    row->addWidget(m_searchEdit);
    row->addSpacing(3);
    row->addWidget(m_cancelButton);

    connect(m_searchEdit, &CCommonSearchEdit::searchFocusIn, this,
            &CStudentSearchWidget::onFocusIn);
    connect(m_searchEdit, &CCommonSearchEdit::searchFocusOut, this,
            &CStudentSearchWidget::onFocusOut);
    connect(m_searchEdit, &CCommonSearchEdit::searchTextChanged, this,
            &CStudentSearchWidget::editingSearch);
    // Return finishes even with an empty box, while losing focus on an empty box cancels. The
    // cancel button stays up, so leaving the box afterwards finishes again with the same text.
    connect(m_searchEdit, &CCommonSearchEdit::searchReturnPressed, this,
            [this] { emit finishSearch(m_searchEdit->text(), true); });
    connect(m_cancelButton, &QPushButton::clicked, this, &CStudentSearchWidget::onCancelClicked);
    // A paste longer than the box is cut by the box; say so once per paste.
    connect(m_searchEdit->lineEdit(), &QLineEdit::inputRejected, this, [] {
        qWarning().noquote() << "student search: input beyond" << kMaxTextLength
                             << "characters cut";
    });
    // Focus goes to the bar and not to the box, so building the widget does not start a search.
    setFocus();
}

CStudentSearchWidget::~CStudentSearchWidget() = default;

void CStudentSearchWidget::setSearchText(const QString& text) {
    if (m_searchEdit->text() == text) return;
    const QSignalBlocker block(m_searchEdit);
    m_searchEdit->setText(text);
}

QString CStudentSearchWidget::searchText() const {
    return m_searchEdit->text();
}

void CStudentSearchWidget::onFocusIn() {
    m_cancelButton->show();
    CTrackReporter::instance()->track(QStringLiteral("zbj_bjxx_ss"), QStringLiteral("0090"));
    emit startSearch();
}

// A press on the cancel button takes the focus before its click arrives. Without the cursor test,
// text would be finished just before being cancelled, and an empty box would hide the button
// before its click completes.
void CStudentSearchWidget::onFocusOut() {
    // The cancel button's own click follows.
    if (m_cancelButton->isVisible() &&
        m_cancelButton->rect().contains(m_cancelButton->mapFromGlobal(QCursor::pos())))
        return;
    const QString text = m_searchEdit->text();
    if (text.isEmpty()) {
        onCancelClicked();
        return;
    }
    emit finishSearch(text, true);
}

// Also reached from onFocusOut with an empty box. Clearing is silent, so listeners get
// cancelSearch without an editingSearch for the emptied text.
void CStudentSearchWidget::onCancelClicked() {
    m_cancelButton->hide();
    {
        const QSignalBlocker block(m_searchEdit);
        m_searchEdit->setText(QString());
    }
    emit cancelSearch();
}

void CStudentSearchWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Where the box is, once laid out: a support log reader (and the demo's
    // driver) finds it there.
    QTimer::singleShot(0, this, [this] {
        if (m_searchEdit->isVisible())
            qInfo().noquote() << QStringLiteral("student search box shown at %1")
                                     .arg(VoClientGlobal::globalPlaceText(m_searchEdit));
    });
}
