/*
 * Keeps a list of sub-question rows and reports whether every one of them has its correct answer
 * marked. The constructor fills the list to its minimum; after that changeItemNum grows or shrinks
 * it at the end and has all rows checked again. A row's own signals lead to the same check, which
 * reads the row widgets afresh, so no answer state is stored here. m_itemNum mirrors the list's
 * length and is written only where a row is added or removed.
 */
#include "formcompoundquestion.h"

#include "multiplechoiceitem.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMinItems = 2;
constexpr int kMaxItems = 10;
constexpr int kItemHeight = 35;

}  // namespace

FormCompoundQuestion::FormCompoundQuestion(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 10, 0);
    column->setSpacing(0);
    m_listWidget = new QListWidget(this);
    m_listWidget->setObjectName(QStringLiteral("list_widget"));
    m_listWidget->setFocusPolicy(Qt::NoFocus);
    m_listWidget->setContextMenuPolicy(Qt::NoContextMenu);
    m_listWidget->setSpacing(5);
    m_listWidget->setFrameShape(QFrame::NoFrame);
    m_listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_listWidget);
    setStyleSheet(QStringLiteral(
        "QListWidget#list_widget{background:rgba(69, 69, 69, 1);border:none;outline:none;}"
        "QListWidget#list_widget::item{background:rgba(69, 69, 69, 1);}"
        "QScrollBar:vertical{width:4px;background:transparent;margin:0px;}"
        "QScrollBar::handle:vertical{background:rgba(255, 255, 255, 0.2);border-radius:2px;"
        "min-height:20px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"));
    // Goes straight to addItems and not through changeItemNum, so sigCorrectAnswerSet is not
    // emitted during construction.
    addItems(kMinItems);
}

FormCompoundQuestion::~FormCompoundQuestion() = default;

void FormCompoundQuestion::addItems(int count) {
    // The index is read again on each pass because every added row lengthens the list: from an
    // empty list, two passes give 0 and 1.
    for (int i = 0; i < count; ++i) addItem(m_listWidget ? m_listWidget->count() : 0);
}

void FormCompoundQuestion::addItem(int index) {
    if (!m_listWidget) return;
    const int count = m_listWidget->count();
    // A full list refuses the row without a signal, so m_itemNum stays within the limit whichever
    // caller asks.
    if (count >= kMaxItems) return;
    // With the list as its parent the item is appended at once; index does not choose the
    // position, it only goes to the row widget.
    auto* item = new QListWidgetItem(m_listWidget);
    // The row widget stays usable; the list item itself takes no clicks.
    item->setFlags(Qt::NoItemFlags);
    item->setSizeHint(QSize(0, kItemHeight));
    auto* row = new MultipleChoiceItem(index, this);
    m_listWidget->setItemWidget(item, row);
    m_itemNum = count + 1;
    connect(row, &MultipleChoiceItem::sigCheckAnswerSet, this,
            &FormCompoundQuestion::checkCorrectAnswerSet, Qt::UniqueConnection);
    connect(row, &MultipleChoiceItem::sigItemChoiceNumChanged, this,
            &FormCompoundQuestion::checkCorrectAnswerSet, Qt::UniqueConnection);
}

void FormCompoundQuestion::removeLastItem() {
    if (!m_listWidget) return;
    const int count = m_listWidget->count();
    if (count == 0) return;
    QListWidgetItem* item = m_listWidget->item(count - 1);
    if (QWidget* widget = m_listWidget->itemWidget(item)) {
        // deleteLater leaves the widget alive until the event loop runs; cut off here, it can no
        // longer trigger a check for a row that has left the list.
        widget->disconnect(this);
        m_listWidget->removeItemWidget(item);
        widget->deleteLater();
    }
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_listWidget->takeItem(count - 1);
    m_itemNum = count - 1;
}

void FormCompoundQuestion::changeItemNum(bool add) {
    if (!m_listWidget) return;
    if (add) {
        // At 10 rows 10 + 1 exceeds the maximum, and below at 2 rows 2 - 1 is under the minimum:
        // both return before the check, so a refused change emits nothing.
        if (m_itemNum + 1 > kMaxItems) return;
        addItem(m_listWidget->count());
    } else {
        if (m_itemNum - 1 < kMinItems) return;
        removeLastItem();
    }
    checkCorrectAnswerSet();
}

MultipleChoiceItem* FormCompoundQuestion::row(int i) const {
    if (!m_listWidget) return nullptr;
    // The result can be null, so both callers test it before use.
    return qobject_cast<MultipleChoiceItem*>(m_listWidget->itemWidget(m_listWidget->item(i)));
}

QList<MultipleChoiceItem*> FormCompoundQuestion::rows() const {
    QList<MultipleChoiceItem*> out;
    const int count = m_listWidget ? m_listWidget->count() : 0;
    for (int i = 0; i < count; ++i)
        if (MultipleChoiceItem* r = row(i)) out.append(r);
    return out;
}

void FormCompoundQuestion::checkCorrectAnswerSet() {
    const QList<MultipleChoiceItem*> all = rows();
    // Without rows nothing is emitted; falling through would report a complete set of answers.
    if (all.isEmpty()) return;
    for (MultipleChoiceItem* r : all)
        if (!r->hasCorrectAnswer()) {
            emit sigCorrectAnswerSet(false);
            return;
        }
    emit sigCorrectAnswerSet(true);
}

void FormCompoundQuestion::reset() {
    if (!m_listWidget) return;
    // Walks from the end because rows are removed there. With 5 rows, i = 4, 3 and 2 each remove
    // one, then i = 1 and 0 clear the two that are left.
    for (int i = m_listWidget->count() - 1; i >= 0; --i) {
        if (m_listWidget->count() > kMinItems) {
            changeItemNum(false);
            continue;
        }
        MultipleChoiceItem* r = row(i);
        if (!r) continue;
        // Taken once, before choices are added or removed. A row with 2 choices has both unmarked
        // and gets 2 more; a row with 6 has its first 4 unmarked and the last 2 removed.
        const int k = r->choiceCount();
        if (k < 5) {
            for (int c = 0; c < k; ++c) r->setChoiceChecked(c, false);
            for (int c = k; c < 4; ++c) r->addChoice();
        } else {
            for (int c = 0; c < 4; ++c) r->setChoiceChecked(c, false);
            while (r->choiceCount() > 4) r->removeLastChoice(false);
        }
    }
}

QList<KtQuestion> FormCompoundQuestion::questionInfos() const {
    QList<KtQuestion> out;
    for (MultipleChoiceItem* r : rows()) {
        KtQuestion question;
        r->fillQuestion(question);
        // Set after fillQuestion so that the row's own number is the one that stands in the
        // record.
        question.index = r->number();
        out.append(question);
    }
    return out;
}
