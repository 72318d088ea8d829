/*
 * Lays out one student's row from left to right: name, time, chosen options and an operation box.
 * The texts are read from the stored record once, in the constructor, and the style sheet finds
 * the labels by the object names given there.
 */
#include "canswerdetaillistitem.h"

#include "elidedlabel.h"
#include "shellutils.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// The minimum widths keep the columns aligned from row to row when the texts are short.
const char* const kDetailRowStyle =
    "CAnswerDetailListItem{min-height:22px;background:rgba(46, 47, 48, 1);}"
    "QLabel#name_label{min-width:85px;}"
    "QLabel#answer_time{min-width:55px;}"
    "QLabel#answer_label{min-width:70px;}"
    "QLabel#answer_label[correct=\"true\"]{color:rgb(68, 210, 125);}"
    "QLabel#answer_label:disabled{color:rgba(255, 255, 255, 0.2);}"
    "QWidget#operate_widget{min-width:70px;}";

}  // namespace

CAnswerDetailListItem::CAnswerDetailListItem(const StudentAnswerDetail& detail, QWidget* parent)
    : CAnswerListRow(detail, false, parent) {
    // Before the children, so each is polished with it.
    setStyleSheet(sharedStyle(35) + QLatin1String(kDetailRowStyle));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(0);

    m_nameLabel = makeNameLabel();
    m_timeLabel = makeLabel("answer_time", formatSeconds(m_detail.answer.duration));
    const QString chosen = joinTrimmed(QStringList(m_detail.resultOptions));
    // A student who chose nothing gets a fixed text instead of an empty cell.
    m_answerLabel = makeLabel("answer_label", chosen.isEmpty() ? tr("Not Answer") : chosen);
    // The style sheet matches this property as the text "true" and then colours the answer green.
    // Changing it after the label is polished would need a repolish to show.
    m_answerLabel->setProperty("correct", m_detail.correct);

    layout->addWidget(m_nameLabel);
    addGap(layout, 35);
    layout->addWidget(m_timeLabel);
    addGap(layout, 25);
    layout->addWidget(m_answerLabel);
    addGap(layout, 10);
    layout->addWidget(makeOperationBox(QMargins(0, 0, 2, 0), QStringLiteral("--")));
}

CAnswerDetailListItem::~CAnswerDetailListItem() = default;
