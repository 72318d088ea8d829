/*
 * Lays out one tutor entry as a checkable button and keeps its labels in step with the lecturer
 * record, the online flag and the checked state. setTutorInfo copies name and counts out of the
 * record it owns. setOnline and setItemChecked both end in updateStatus, which turns checked and
 * online into one status property that the labels' shared style sheet selects by.
 */
#include "ctutorlistitem.h"

#include "elidedlabel.h"
#include "records/grouprecords.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QChar kTutorOffGlyph(0xE73B);
const QChar kTutorOnGlyph(0xE712);

QString labelStyle() {
    return QStringLiteral(
               "QLabel[status=\"0\"] { font-size:12px;font-weight:500;color:rgba(255,255,255,0.5); }") +
           QStringLiteral(
               "QLabel[status=\"1\"] { font-size:12px;font-weight:500;color:rgba(255,255,255,0.5); }") +
           QStringLiteral(
               "QLabel[status=\"2\"] { font-size:12px;font-weight:500;color:rgba(255,255,255,1); }");
}

}  // namespace

// The fixed size pins the height, so isTwoLine(), which tests against the same 29, keeps agreeing
// with the layout chosen here: 30 puts the count under the name, 29 puts all three labels in one
// row.
CTutorListItem::CTutorListItem(int width, int height, QWidget* parent) : QPushButton(parent) {
    setFixedSize(width, height);
    setCheckable(true);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFont(VoClientGlobal::iconFont(12));
    m_iconLabel->setText(kTutorOffGlyph);
    m_iconLabel->setContentsMargins(0, 0, 2, 0);
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_countLabel = new QLabel(QStringLiteral("0/0"), this);
    // This class asks for the lesson kind here and nowhere else, so a later change of it does not
    // reach the item.
    m_countLabel->setVisible(CKtVoCore::instance()->isBigLesson());
    // A child of the glyph label and in no layout, so it keeps its spot over the glyph; radius 2
    // on a 4 by 4 square makes it round.
    m_onlineDot = new QLabel(m_iconLabel);
    m_onlineDot->setGeometry(8, 2, 4, 4);
    m_onlineDot->setStyleSheet(
        QStringLiteral("QLabel{background-color:#44D27D;border-radius:2px;}"));
    m_onlineDot->hide();

    if (height > 29) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(5, 3, 5, 3);
        row->setSpacing(3);
        m_iconLabel->setFixedHeight(18);
        m_nameLabel->setFixedHeight(18);
        m_countLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* iconColumn = new QVBoxLayout;
        iconColumn->setContentsMargins(0, 0, 0, 0);
        iconColumn->addWidget(m_iconLabel);
        iconColumn->addStretch();
        auto* textColumn = new QVBoxLayout;
        textColumn->setContentsMargins(0, 0, 0, 0);
        textColumn->setSpacing(3);
        textColumn->addWidget(m_nameLabel);
        textColumn->addWidget(m_countLabel);
        row->addLayout(iconColumn);
        row->addLayout(textColumn);
    } else {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(5, 3, 5, 3);
        row->setSpacing(3);
        m_countLabel->setAlignment(Qt::AlignCenter);
        row->addWidget(m_iconLabel);
        row->addWidget(m_nameLabel);
        row->addWidget(m_countLabel);
    }
    const QString style = labelStyle();
    m_iconLabel->setStyleSheet(style);
    m_nameLabel->setStyleSheet(style);
    m_countLabel->setStyleSheet(style);
    // Gives the labels their first status value; until then no rule of the sheet matches.
    setItemChecked(false);
}

CTutorListItem::~CTutorListItem() {
    delete m_tutorInfo;
}

// The same pointer returns early, or the record would be freed and then kept; counts changed
// inside it reach the label through refreshCount. Null frees the record and leaves the last texts
// standing.
void CTutorListItem::setTutorInfo(LecturerInfo* info) {
    if (info == m_tutorInfo) return;
    delete m_tutorInfo;
    m_tutorInfo = info;
    if (!m_tutorInfo) return;
    setName(m_tutorInfo->username);
    setCount(m_tutorInfo->onlineStuCount, m_tutorInfo->stuCount);
}

void CTutorListItem::setName(const QString& name) {
    m_nameLabel->setText(name);
}

void CTutorListItem::setCount(int online, int total) {
    m_countLabel->setText(QStringLiteral("%1/%2").arg(online).arg(total));
}

void CTutorListItem::refreshCount() {
    if (m_tutorInfo) setCount(m_tutorInfo->onlineStuCount, m_tutorInfo->stuCount);
}

// setChecked() alone would leave the labels' status as it was, so the two go together.
void CTutorListItem::setItemChecked(bool checked) {
    setChecked(checked);
    updateStatus(checked);
}

void CTutorListItem::setOnline(bool online) {
    if (online == m_online) return;
    m_online = online;
    m_iconLabel->setText(online ? kTutorOnGlyph : kTutorOffGlyph);
    m_onlineDot->setVisible(online);
    updateStatus(isChecked());
}

void CTutorListItem::updateStatus(bool checked) {
    // Unchecked gives 0 whether online or not, checked gives 1 offline and 2 online. Status 2 is
    // the one drawn in full white.
    const int status = !checked ? 0 : (m_online ? 2 : 1);
    for (QLabel* label : {m_iconLabel, static_cast<QLabel*>(m_nameLabel), m_countLabel}) {
        label->setProperty("status", status);
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}
