/*
 * Lays out the waiting tutors as a list widget whose entries each carry a row widget, and each row
 * holds up to three tutor items. addTutor() fills the last row before opening another and adjusts
 * the form's height. Status changes go by tutor id through findTutorItem() to the item, which
 * keeps the status; isAllSwitched() reads it back from the items, so the form itself stores no
 * status.
 */
#include "cformswitchtotutor.h"

#include "cswitchtotutoritem.h"
#include "cswitchtotutorlistitem.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// Must stay equal to the word cswitchtotutoritem.cpp compares with, or items would show the done
// mark while isAllSwitched() still says no.
const char kSwitched[] = "SWITCHED";
// Three 80 px items, two 12 px gaps and two 33 px margins make 240 + 24 + 66 = 330, the form's
// fixed width.
const int kRowCapacity = 3;
const int kRowHeight = 70;

const char kFormQss[] =
    "CFormSwitchToTutor{min-width:330px;max-width:330px;min-height:190px;max-height:260px;"
    "background:rgba(0,0,0,0.8);border:none;border-radius:10px;}"
    "QLabel#title_label{min-height:24px;max-height:24px;background:transparent;border:none;"
    "font-size:16px;font-family:\"Microsoft YaHei\";font-weight:500;"
    "color:rgba(255,255,255,1);line-height:24px;}"
    "QLabel#prompt_label{min-height:17px;max-height:17px;background:transparent;border:none;"
    "font-size:12px;font-family:\"Microsoft YaHei\";font-weight:400;"
    "color:rgba(153,153,153,1);line-height:17px;}"
    "QListWidget#switch_to_tutor_list{background:transparent;border:none;outline:0px;}"
    "QListWidget#switch_to_tutor_list::item{min-height:70px;background:transparent;"
    "border:none;}";

}  // namespace

CFormSwitchToTutor::CFormSwitchToTutor(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing the form also deletes it, so pointers kept to it or its items end there.
    setAttribute(Qt::WA_DeleteOnClose);
    initUI();
    resize(330, 190);
}

CFormSwitchToTutor::~CFormSwitchToTutor() = default;

void CFormSwitchToTutor::initUI() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addSpacing(17);
    auto* title = new QLabel(tr("waiting for confirmation from multiple tutor"), this);
    title->setObjectName(QStringLiteral("title_label"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(5);
    auto* prompt = new QLabel(
        tr("If there is no confirmation from the tutor, you can finish the course directly"), this);
    prompt->setObjectName(QStringLiteral("prompt_label"));
    prompt->setAlignment(Qt::AlignCenter);
    layout->addWidget(prompt, 0, Qt::AlignHCenter);
    layout->addSpacing(17);

    m_tutorList = new QListWidget(this);
    m_tutorList->setObjectName(QStringLiteral("switch_to_tutor_list"));
    m_tutorList->setAutoScroll(false);
    m_tutorList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tutorList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tutorList->setSelectionMode(QAbstractItemView::NoSelection);
    m_tutorList->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_tutorList);
    layout->addSpacing(36);

    setStyleSheet(QString::fromLatin1(kFormQss));
}

int CFormSwitchToTutor::rowCount() const {
    return m_tutorList ? m_tutorList->count() : 0;
}

CSwitchToTutorListItem* CFormSwitchToTutor::rowAt(int row) const {
    if (!m_tutorList || row < 0 || row >= m_tutorList->count()) return nullptr;
    return qobject_cast<CSwitchToTutorListItem*>(m_tutorList->itemWidget(m_tutorList->item(row)));
}

void CFormSwitchToTutor::addTutor(const QString& tutorId, const QString& name,
                                  const QString& status) {
    if (!m_tutorList) return;
    // With no rows yet this asks for row -1, gets null and falls through to opening the first row.
    CSwitchToTutorListItem* last = rowAt(rowCount() - 1);
    if (last && !last->isFull()) {
        auto* item = new CSwitchToTutorItem(last);
        item->setTutorInfo(tutorId, name, status);
        last->addItem(item);
        return;
    }
    auto* listItem = new QListWidgetItem();
    auto* row = new CSwitchToTutorListItem();
    row->setCapacity(kRowCapacity);
    // The first row is centred; later ones start at the left margin.
    if (rowCount() == 0) row->insertLeadingStretch();
    auto* item = new CSwitchToTutorItem(row);
    item->setTutorInfo(tutorId, name, status);
    row->addItem(item);
    listItem->setSizeHint(QSize(width(), kRowHeight));
    m_tutorList->addItem(listItem);
    // The entry has to be in the list before it can carry a widget; the list then owns both the
    // entry and the row.
    m_tutorList->setItemWidget(listItem, row);
    // Spacings and labels take 116 px, which leaves 74 px for one 70 px row at 190 and 144 px for
    // two at 260.
    resize(330, rowCount() > 1 ? 260 : 190);
}

// Ids are not checked for duplicates on adding, so the first match in row order wins.
CSwitchToTutorItem* CFormSwitchToTutor::findTutorItem(const QString& tutorId) const {
    for (int r = 0; r < rowCount(); ++r) {
        CSwitchToTutorListItem* row = rowAt(r);
        if (!row) continue;
        for (int i = 0; i < row->count(); ++i) {
            CSwitchToTutorItem* item = row->itemAt(i);
            if (item && item->tutorId() == tutorId) return item;
        }
    }
    return nullptr;
}

void CFormSwitchToTutor::setTutorStatus(const QString& tutorId, const QString& status) {
    if (CSwitchToTutorItem* item = findTutorItem(tutorId)) item->setStatus(status);
}

// One status other than the exact word makes this false; a form without tutors gives true.
bool CFormSwitchToTutor::isAllSwitched() const {
    for (int r = 0; r < rowCount(); ++r) {
        CSwitchToTutorListItem* row = rowAt(r);
        if (!row) continue;
        for (int i = 0; i < row->count(); ++i) {
            CSwitchToTutorItem* item = row->itemAt(i);
            if (item && item->status() != QLatin1String(kSwitched)) return false;
        }
    }
    return true;
}

// A QWidget subclass has to draw PE_Widget itself for its style sheet background and rounded
// corners to appear.
void CFormSwitchToTutor::paintEvent(QPaintEvent* event) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
