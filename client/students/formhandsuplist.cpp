/*
 * Keeps a frameless window of students who raised a hand, one row widget per student above a fixed
 * footer row. updateUserInfo on the window is the entry point: it refreshes a known student, or
 * appends a new one if the hand is up. The row buttons pass their requests to CTableMicController
 * and do not alter the row; its look changes with the next updateUserInfo. The window also does
 * its own dragging, rounded mask and background painting, since it has no system frame.
 */
#include "formhandsuplist.h"

#include "cgrouproommanager.h"
#include "elidedlabel.h"
#include "tablemiccontroller.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QBitmap>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

const QString kRowButtonStyle = QStringLiteral(
    "QPushButton{background:transparent;border:none;color:rgba(255,255,255,0.5);}"
    "QPushButton:disabled{color:#646464;}");

// Icon button shared by the two row actions. It takes no focus, so a click does not move the
// keyboard focus, and the style sheet greys it out once it is disabled.
QPushButton* rowButton(QWidget* parent, QChar glyph) {
    auto* button = new QPushButton(QString(glyph), parent);
    button->setFont(VoClientGlobal::iconFont(20));
    button->setFixedWidth(20);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(kRowButtonStyle);
    return button;
}

}  // namespace

// The final updateUserInfo call sets visibility, enabled states and the "signed" property, so it
// has to run after all child widgets exist. Name and id are taken here once; later updates change
// neither.
HandsUpListItem::HandsUpListItem(const KtUserInfo& user, QWidget* parent)
    : QWidget(parent), m_userId(user.userId) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 4, 13, 4);
    row->setSpacing(0);

    auto* left = new QHBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(6);
    name_label = new CElidedLabel(this);
    name_label->setObjectName(QStringLiteral("name_label"));
    name_label->setElideMargin(0);
    name_label->setMaximumWidth(140);
    name_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name_label->setText(user.name);
    user_status_label = new QLabel(this);
    user_status_label->setObjectName(QStringLiteral("user_status_label"));
    user_status_label->setFixedWidth(48);
    user_status_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    left->addWidget(name_label);
    left->addWidget(user_status_label);
    left->addStretch();

    auto* right = new QHBoxLayout;
    right->setContentsMargins(0, 4, 0, 4);
    right->setSpacing(10);
    stepup_button = rowButton(this, QChar(0xE659));
    stepup_button->setObjectName(QStringLiteral("stepup_button"));
    lian_mai_button = rowButton(this, QChar(0xE681));
    lian_mai_button->setObjectName(QStringLiteral("lian_mai_button"));
    hands_up_label = new QLabel(QString(QChar(0xE662)), this);
    hands_up_label->setObjectName(QStringLiteral("hands_up_label"));
    hands_up_label->setFont(VoClientGlobal::iconFont(20));
    hands_up_label->setFixedWidth(20);
    right->addWidget(stepup_button);
    right->addWidget(lian_mai_button);
    right->addWidget(hands_up_label);

    row->addLayout(left);
    row->addLayout(right);
    setStyleSheet(QStringLiteral(
        "QLabel#name_label{font-family:\"Microsoft YaHei\";font-size:14px;font-weight:400;"
        "color:rgba(255,255,255,0.8);}"
        "QLabel#user_status_label{font-size:12px;color:rgba(239,76,79,1);}"
        "QLabel#hands_up_label[signed=false]{color:rgba(255,255,255,0.5);}"
        "QLabel#hands_up_label[signed=true]{color:rgba(239,76,79,1);}"));
    connect(stepup_button, &QPushButton::clicked, this, &HandsUpListItem::onBtStepUpClicked);
    connect(lian_mai_button, &QPushButton::clicked, this, &HandsUpListItem::onBtLianMaiClicked);
    updateUserInfo(user);
}

// Derives the whole state of the row from the record. An online student off the stage and without
// voice can use both buttons; with voice on, only the step-up button stays enabled; on stage or
// offline, neither does.
void HandsUpListItem::updateUserInfo(const KtUserInfo& user) {
    {
        const QSignalBlocker blocker(user_status_label);
        // The stage wins over voice when both flags are set. With neither set the text is still
        // the voice one, but the label is hidden.
        user_status_label->setVisible(user.onTable || user.onRtVoice);
        user_status_label->setText(user.onTable ? tr("[on tableing]") : tr("[on lian mai]"));
    }
    {
        const QSignalBlocker blocker(stepup_button);
        stepup_button->setEnabled(user.online && !user.onTable);
    }
    {
        const QSignalBlocker blocker(lian_mai_button);
        lian_mai_button->setEnabled(user.online && !user.onTable && !user.onRtVoice);
        CGroupRoomManager* rooms = CGroupRoomManager::instance();
        // Inside an open group room the own voice is the room's: no voice
        // from the list until the window closes.
        if (rooms->isDrillRoomOpened() && rooms->isInDrillRoom()) lian_mai_button->hide();
    }
    {
        const QSignalBlocker blocker(hands_up_label);
        hands_up_label->setProperty("signed", user.handsUp);
        // Qt does not re-evaluate property selectors such as [signed=true] when a dynamic property
        // changes. Without unpolish and polish the hand would keep its old colour.
        hands_up_label->style()->unpolish(hands_up_label);
        hands_up_label->style()->polish(hands_up_label);
    }
}

// Without an id there is no student to bring on stage, so neither the request nor the tracking
// entry is made.
void HandsUpListItem::onBtStepUpClicked() {
    if (m_userId.isEmpty()) return;
    CTableMicController::instance()->userStepUp(VoClientGlobal::TABLE, m_userId, -1, QRect());
    CTrackReporter::instance()->track(QStringLiteral("jushwinoneontab"), QStringLiteral("0090"));
}

void HandsUpListItem::onBtLianMaiClicked() {
    CTableMicController::instance()->openRTVoice(m_userId, -1);
    CTrackReporter::instance()->track(QStringLiteral("jushwinliam"), QStringLiteral("0090"));
}

FormHandsUpList::FormHandsUpList(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    // Closing destroys the window, so holders of a plain pointer to it must not use it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormHandsUpList"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 17);
    column->setSpacing(0);

    auto* title = new QHBoxLayout;
    title->setContentsMargins(20, 5, 10, 5);
    title->setSpacing(0);
    title_label = new QLabel(tr("hands up"), this);
    title_label->setObjectName(QStringLiteral("title_label"));
    title_label->setFixedSize(150, 30);
    title_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    VoClientGlobal::loadIconFont();
    close_button = new QPushButton(QString(QChar(0xE70C)), this);
    close_button->setObjectName(QStringLiteral("close_button"));
    close_button->setFlat(true);
    close_button->setFocusPolicy(Qt::NoFocus);
    close_button->setCursor(Qt::PointingHandCursor);
    close_button->setFont(VoClientGlobal::iconFont(16));
    close_button->setFixedSize(20, 20);
    title->addWidget(title_label);
    title->addStretch();
    title->addWidget(close_button);
    column->addLayout(title);

    auto* separator = new QLabel(this);
    separator->setFixedHeight(1);
    separator->setStyleSheet(QStringLiteral("QLabel{background-color:rgba(247,249,255,0.1);}"));
    column->addWidget(separator);

    hands_up_list = new QListWidget(this);
    hands_up_list->setObjectName(QStringLiteral("hands_up_list"));
    hands_up_list->setAutoScroll(false);
    // Both bars are hidden, yet a list longer than the window can still be scrolled with the mouse
    // wheel.
    hands_up_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hands_up_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(hands_up_list);

    setStyleSheet(QStringLiteral(
        "FormHandsUpList{background-color:rgba(69,69,69,1);border-radius:8px;}"
        "QLabel#title_label{font-family:\"Microsoft YaHei\";font-size:16px;font-weight:700;"
        "color:white;}"
        "QPushButton#close_button{border:none;background:transparent;"
        "color:rgba(255,255,255,0.5);}"
        "QListWidget#hands_up_list{background-color:rgba(69,69,69,1);border:none;outline:none;}"
        "QListWidget#hands_up_list::item{min-height:36px;}"
        "QLabel#max_title_label{font-size:10px;color:rgba(255,255,255,0.2);}"));
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);

    // The footer, always the last row.
    auto* footer = new QWidget(hands_up_list);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 8, 0, 8);
    footerRow->setSpacing(0);
    max_title_label = new QLabel(tr("-max show 50 people-"), footer);
    max_title_label->setObjectName(QStringLiteral("max_title_label"));
    max_title_label->setFixedHeight(14);
    max_title_label->setAlignment(Qt::AlignCenter);
    footerRow->addWidget(max_title_label);
    // Passing the list to the constructor appends the item at once. The footer is therefore there
    // before any student, count() is at least 1, and addRow relies on that.
    auto* footerItem = new QListWidgetItem(hands_up_list);
    // Without flags the footer can be neither selected nor activated.
    footerItem->setFlags(Qt::NoItemFlags);
    footerItem->setSizeHint(footer->sizeHint());
    hands_up_list->setItemWidget(footerItem, footer);
}

// A student already listed is updated whether the hand is up or down, so a lowered hand only
// recolours the row. m_users can hold more students than there are rows: beyond kMaxRows they are
// still recorded, and findRow then returns null, which is why it is checked.
void FormHandsUpList::updateUserInfo(const KtUserInfo& user) {
    for (KtUserInfo& listed : m_users) {
        if (listed.userId != user.userId) continue;
        listed = user;
        if (HandsUpListItem* row = findRow(user.userId)) row->updateUserInfo(user);
        return;
    }
    // A lowered hand of a student not listed is nobody's business here.
    if (!user.handsUp) return;
    m_users.append(user);
    addRow(user);
}

// Adds one row directly above the footer, or nothing once 50 students are shown, that is when
// count() is 51.
void FormHandsUpList::addRow(const KtUserInfo& user) {
    // The footer is the one row that is not a student's.
    if (hands_up_list->count() - 1 >= kMaxRows) return;
    // Created without a list on purpose: given one, the item would append itself below the footer.
    auto* item = new QListWidgetItem;
    // With two students and the footer count() is 3, so the new item goes in at index 2 and the
    // footer moves to 3. The item has to be in the list before setItemWidget can attach a widget
    // to it.
    hands_up_list->insertItem(hands_up_list->count() - 1, item);
    auto* row = new HandsUpListItem(user, hands_up_list);
    // A list item does not take its size from its widget; the hint reserves the space, at least 36
    // pixels high as in the style sheet.
    item->setSizeHint(QSize(row->sizeHint().width(), qMax(36, row->sizeHint().height())));
    hands_up_list->setItemWidget(item, row);
    qInfo().noquote() << "hands-up list: row" << user.userId;
}

// The footer's widget is a plain QWidget, so the cast yields null and leaves it out.
QList<HandsUpListItem*> FormHandsUpList::rows() const {
    QList<HandsUpListItem*> rows;
    for (int i = 0; i < hands_up_list->count(); ++i)
        if (auto* row = qobject_cast<HandsUpListItem*>(hands_up_list->itemWidget(hands_up_list->item(i))))
            rows.append(row);
    return rows;
}

// Returns null for a student without a row, including one recorded past the row limit.
HandsUpListItem* FormHandsUpList::findRow(const QString& userId) const {
    for (int i = 0; i < hands_up_list->count(); ++i) {
        auto* row = qobject_cast<HandsUpListItem*>(hands_up_list->itemWidget(hands_up_list->item(i)));
        if (row && row->userId() == userId) return row;
    }
    return nullptr;
}

// The strip covers the full width and y from 0 to kDragStripHeight - 1, in window coordinates.
bool FormHandsUpList::inDragStrip(const QPoint& pos) const {
    return QRect(0, 0, width(), kDragStripHeight).contains(pos);
}

// A drag starts only with the left button inside the top strip; other buttons are swallowed here.
// The press position is kept in window coordinates as the grip point for the moves that follow.
void FormHandsUpList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPoint pos = mapFromGlobal(event->globalPos());
    if (inDragStrip(pos)) {
        setCursor(Qt::OpenHandCursor);
        m_dragging = true;
        m_pressPos = pos;
    }
    QDialog::mousePressEvent(event);
}

void FormHandsUpList::mouseMoveEvent(QMouseEvent* event) {
    QWidget* top = window();
    if (m_dragging && top) {
        if (!inDragStrip(m_pressPos) || top->isMaximized()) return;
        setCursor(Qt::ClosedHandCursor);
        // Moves the window so that the grip point is under the cursor again. Pressed at (30,10)
        // with the cursor now at (35,12), the window shifts by (5,2), after which the cursor is
        // back at (30,10) locally; so m_pressPos needs no update between moves.
        top->move(top->pos() + mapFromGlobal(event->globalPos()) - m_pressPos);
        return;
    }
    QDialog::mouseMoveEvent(event);
}

// Releasing any button ends the drag and restores the arrow cursor.
void FormHandsUpList::mouseReleaseEvent(QMouseEvent* event) {
    setCursor(Qt::ArrowCursor);
    m_dragging = false;
    m_pressPos = QPoint(0, 0);
    QDialog::mouseReleaseEvent(event);
}

// Cuts the window to rounded corners: color1 pixels stay visible, color0 pixels are cut away. The
// mask has a fixed size, so each resize builds a new one; its radius of 8 matches the
// border-radius in the style sheet.
void FormHandsUpList::resizeEvent(QResizeEvent* event) {
    QBitmap mask(size());
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(rect(), 8, 8);
    // The painter must let go of the bitmap before setMask uses it.
    painter.end();
    setMask(mask);
    QDialog::resizeEvent(event);
}

// QWidget's own paint handler draws nothing, so the style is asked to draw the background that the
// style sheet sets for this class. The child widgets paint themselves.
void FormHandsUpList::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Logs after the base handler has run, as a trace of where the window and its close button ended
// up.
void FormHandsUpList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    qInfo().noquote() << QStringLiteral("hands-up list shown at %1, its close at %2")
                             .arg(VoClientGlobal::globalPlaceText(this),
                                  VoClientGlobal::globalPlaceText(close_button));
}
