/*
 * Builds a fixed-size notice with a picture head, a text that depends on the seat count, and two
 * buttons, and places it over the middle of a mask. With a parent, the constructor first makes the
 * mask and becomes its child; showEvent later uses that mask to find the centre. Either button
 * only emits sigApplyConfirmed, true for the apply button and false for the cancel button, and the
 * receiver decides what follows.
 */
#include "applyconfirmmessage.h"

#include "cgrouproommanager.h"
#include "cgrouproomstudentiteminfo.h"
#include "climitdclickpushbutton.h"
#include "maskwidget.h"

#include <QBitmap>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// The mask is created in the initialiser because it has to be the parent of this widget from the
// start. Without a parent there is no mask, and the notes stand as a window of their own.
ApplyConfirmMessage::ApplyConfirmMessage(QWidget* parent)
    : QWidget(parent ? new CMaskWidget(parent, 0) : nullptr) {
    // The head takes 120 of the 362 pixels through its style sheet limits, which leaves 242 for
    // the content below.
    setFixedSize(340, 362);
    // Qt::Tool makes this a window although it has a parent, which is why showEvent moves it in
    // global coordinates.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    // Closing deletes the object, so a pointer kept to it must not be used once the close has been
    // handled.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget())) {
        // The mask closes once the notes are gone.
        mask->setContentWidget(this);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_headLabel = new QLabel(this);
    m_headLabel->setObjectName(QStringLiteral("head_label"));
    m_headLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    const QPixmap head(QStringLiteral(":/res/images/grouproom/apply_message_head.png"));
    // The picture's transparent parts are cut out of the label. It is scaled to 340 by 120 first,
    // the size the style sheet gives the label, so that mask and picture line up. If the picture
    // did not load, the label stays a full rectangle.
    if (!head.isNull()) m_headLabel->setMask(head.scaled(340, 120).mask());
    layout->addWidget(m_headLabel);

    m_contentWidget = new QWidget(this);
    m_contentWidget->setObjectName(QStringLiteral("content_widget"));
    m_contentWidget->setAttribute(Qt::WA_StyledBackground);
    layout->addWidget(m_contentWidget);
    auto* content = new QVBoxLayout(m_contentWidget);
    content->setContentsMargins(30, 0, 30, 30);
    content->setSpacing(12);
    m_titleLabel = new QLabel(tr("Group Classroom Notes"), m_contentWidget);
    m_titleLabel->setObjectName(QStringLiteral("title_label"));
    content->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
    // Read once while building: a seat count that changes later does not alter a notice already
    // made. Zero or less picks the text that names no number, while 6 would put "6" into the
    // sentence.
    const int seats = CGroupRoomManager::instance()->getSeatCount();
    const QString text =
        seats <= 0
            ? tr("In order not to interfere with other students' self-study, the group classroom "
                 "is an interactive classroom for targeted questions and answers established by "
                 "the teacher and some students. If you want to join, after submitting the "
                 "application, the teacher can enter directly with the consent of the teacher.")
            : tr("In order not to interfere with other students' self-study, the group classroom "
                 "is an interactive classroom for targeted questions and answers established by "
                 "the teacher and some students. It supports up to %1 students to join at the "
                 "same time.If you want to join, after submitting the application, the teacher "
                 "can enter directly with the consent of the teacher.")
                  .arg(seats);
    m_contentLabel = new QLabel(text, m_contentWidget);
    m_contentLabel->setObjectName(QStringLiteral("content_label"));
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    content->addWidget(m_contentLabel);

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(30);
    buttons->addStretch();
    // The object names given here are the ones the style sheet below selects on, so the two must
    // change together.
    auto make = [this](const QString& label, const char* name) {
        auto* button = new QPushButton(label, m_contentWidget);
        button->setObjectName(QLatin1String(name));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    m_cancelButton = make(tr("Cancel"), "cancel_button");
    m_applyButton = make(tr("Submit apply"), "apply_button");
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_applyButton);
    buttons->addStretch();
    content->addLayout(buttons);
    CLimitDClickPushButton::install(m_applyButton, 1000);
    connect(m_applyButton, &QPushButton::clicked, this, [this] { emit sigApplyConfirmed(true); });
    connect(m_cancelButton, &QPushButton::clicked, this,
            [this] { emit sigApplyConfirmed(false); });

    // Set after the children have their names. The width and height limits in it also size the
    // labels and buttons, so the layout depends on it.
    setStyleSheet(QStringLiteral(
        "*{font-family:\"Microsoft YaHei\";}"
        "#head_label{min-width:340px;max-width:340px;min-height:120px;max-height:120px;"
        "background:transparent;border-image:url(:/res/images/grouproom/apply_message_head.png);}"
        "#content_widget{background:rgb(255,255,255);border-bottom-left-radius:12px;"
        "border-bottom-right-radius:12px;}"
        "#title_label{min-width:280px;max-width:280px;min-height:24px;max-height:24px;"
        "font-size:18px;font-weight:700;color:rgb(51,51,51);qproperty-alignment:AlignCenter;}"
        "#content_label{min-width:280px;max-width:280px;background:transparent;font-size:16px;"
        "font-weight:400;color:rgb(102,102,102);}"
        "QPushButton{min-width:128px;max-width:128px;min-height:40px;max-height:40px;"
        "border-radius:20px;font-size:16px;font-weight:500;line-height:22px;}"
        "#cancel_button{border:1px solid rgba(239,76,79,1);color:rgba(239,76,79,1);"
        "background:transparent;}"
        "#cancel_button:hover{border:1px solid rgba(239,76,79,0.79);color:rgba(239,76,79,0.79);}"
        "#cancel_button:pressed{border:1px solid rgba(229,47,51,1);}"
        "#apply_button{background:rgba(239,76,79,1);color:white;}"
        "#apply_button:hover{background:rgba(239,76,79,0.8);color:rgba(255,255,255,0.8);}"
        "#apply_button:pressed{background:rgba(229,47,51,1);}"));
}

ApplyConfirmMessage::~ApplyConfirmMessage() = default;

void ApplyConfirmMessage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred over the window the mask covers.
    auto* mask = qobject_cast<CMaskWidget*>(parentWidget());
    // Without a mask there is nothing to centre on, so the window stays where it was placed.
    if (!mask) return;
    const QPoint centre = mask->mapToGlobal(mask->rect().center());
    // Half the own size is taken off the mask's global centre: with the centre at 960,540 the top
    // left corner goes to 790,359.
    move(centre - QPoint(width() / 2, height() / 2));
    qInfo().noquote() << "group room notes shown, the submit at"
                      << GroupRoom::placeText(m_applyButton);
}

// A QWidget subclass does not draw its style sheet background by itself, so the paint event has it
// drawn.
void ApplyConfirmMessage::paintEvent(QPaintEvent*) {
    GroupRoom::paintStyleSheet(this);
}
