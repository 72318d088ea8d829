/*
 * Builds the after-lesson rating dialog from nested widgets: rating rows in a panel, and the panel
 * in a frameless window parented to a mask. A star click stores the row's score, restyles its
 * stars and signals the panel, which works out again whether sending is allowed. Sending gathers
 * the scores under the rows' object names, passes them on with the typed text and raises a close
 * signal, which the dialog relays before it closes itself. One table of keys and titles drives
 * both the rows and the position log. The stylesheets find widgets by class and object name, so a
 * rename must be made in both places.
 */
#include "cfeedbackwidget.h"

#include "api/ktnetworkrequest.h"
#include "commontextedit.h"
#include "helppageparts.h"
#include "maskwidget.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
struct FeedbackRow {
    const char* key;  // object name and the key its score is sent under
    const char* title;
};
// Rows appear from top to bottom in this order. Keys must stay distinct: the scores are collected
// in a map, where a repeated key would overwrite the earlier row's score, and showEvent finds a
// row by its key.
const FeedbackRow kFeedbackRows[] = {
    {"teacherEvolution", "老师讲解"}, {"lessonInteractive", "课堂互动"},
    {"functionFeeling", "功能体验"},  {"uiEvolution", "界面美观"},
    {"smoothly", "运行流畅"},
};

const char kDialogStyle[] =
    "CFeedbackWidget{background:transparent;}"
    "QLabel#tip_label{min-width:512px;max-width:512px;min-height:83px;max-height:83px;"
    "border-image:url(:res/images/feedback/img_bg.png);color:white;font-size:16px;"
    "padding-left:38px;}"
    "QPushButton#close_button{min-width:34px;max-width:34px;min-height:34px;max-height:34px;"
    "border-radius:17px;background:transparent;color:white;border:none;}";

const char kPanelStyle[] =
    "CFeedbackCtentWidget{background:white;border-radius:20px;}"
    "CCommonTextEdit#text_edit{background:#F6F7F8;border-radius:10px;font-size:16px;"
    "border:none;}"
    "QPushButton#send_button{background:#EF4C4F;border-radius:20px;color:white;font-size:16px;"
    "border:none;}"
    "QPushButton#send_button:disabled{background:rgba(239,76,79,77);"
    "color:rgba(255,255,255,77);}";

// The filled star depends on the dynamic property "state" being exactly "yes"; other values fall
// back to the plain star rule before it.
const char kRowStyle[] =
    "CStarScoreWidget{background:white;}"
    "QLabel#type_label{font-size:16px;color:#333333;}"
    "QLabel#evaluate_label{font-size:14px;color:#999999;}"
    "QPushButton#star_button{min-width:26px;max-width:26px;min-height:26px;max-height:26px;"
    "border:none;background:transparent;"
    "border-image:url(:res/images/feedback/icon_star_normal.png);}"
    "QPushButton#star_button[state=\"yes\"]{"
    "border-image:url(:res/images/feedback/icon_star_select.png);}";
}  // namespace

// --- A row ---

CStarScoreWidget::CStarScoreWidget(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    // A plain QWidget subclass ignores the background in its stylesheet unless this attribute is
    // set or paintEvent draws it.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_typeLabel = new QLabel(this);
    m_typeLabel->setObjectName(QStringLiteral("type_label"));
    m_typeLabel->setWordWrap(false);
    m_typeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_evaluateLabel = new QLabel(this);
    m_evaluateLabel->setObjectName(QStringLiteral("evaluate_label"));
    m_starLayout = new QHBoxLayout;
    m_starLayout->setContentsMargins(0, 0, 0, 0);
    m_starLayout->setSpacing(10);
    layout->addWidget(m_typeLabel);
    layout->addLayout(m_starLayout);
    layout->addWidget(m_evaluateLabel);
    layout->addStretch(1);
    // The range has to be set before the buttons are made, because createStarButtons loops over
    // it. With the member defaults of 0 to 5 the loop would make six buttons, one of them for
    // score 0.
    setStarRange(1, 5);
    createStarButtons();
    setStyleSheet(QLatin1String(kRowStyle));
}

void CStarScoreWidget::setTypeText(const QString& text) {
    m_typeLabel->setText(text);
}

void CStarScoreWidget::setStarRange(int first, int last) {
    m_firstStar = first;
    m_lastStar = last;
}

QString CStarScoreWidget::evaluateText(int score) {
    static const char* const words[] = {
        QT_TRANSLATE_NOOP("CStarScoreWidget", "Too Poor"),
        QT_TRANSLATE_NOOP("CStarScoreWidget", "Not Good"),
        QT_TRANSLATE_NOOP("CStarScoreWidget", "SoSo"),
        QT_TRANSLATE_NOOP("CStarScoreWidget", "Not Bad"),
        QT_TRANSLATE_NOOP("CStarScoreWidget", "Awesome"),
    };
    // Guards the array index below: score 4 reads words[3], "Not Bad", while 0 and 6 give an empty
    // string.
    if (score < 1 || score > 5) return QString();
    return QCoreApplication::translate("CStarScoreWidget", words[score - 1]);
}

// Adds one button per value in the range and leaves earlier ones in place, so a second call would
// append a second set with the same ids.
void CStarScoreWidget::createStarButtons() {
    if (!m_starGroup) {
        m_starGroup = new QButtonGroup(this);
        m_starGroup->setExclusive(true);
        connect(m_starGroup, &QButtonGroup::idClicked, this, &CStarScoreWidget::onStarClicked);
    }
    for (int value = m_firstStar; value <= m_lastStar; ++value) {
        auto* star = new QPushButton(this);
        star->setObjectName(QStringLiteral("star_button"));
        star->setFlat(true);
        star->setFocusPolicy(Qt::NoFocus);
        star->setCursor(Qt::PointingHandCursor);
        star->setCheckable(false);
        star->setProperty("state", QStringLiteral("no"));
        star->setFixedSize(26, 26);
        // The id is the star's value, so idClicked hands onStarClicked the score with no further
        // mapping.
        m_starGroup->addButton(star, value);
        m_starLayout->addWidget(star);
    }
    m_starLayout->addStretch();
}

void CStarScoreWidget::onStarClicked(int id) {
    // Stored before the signal goes out, because the panel's slot reads score() while handling it.
    // A later click may raise or lower the score.
    m_score = id;
    updateStars(id);
    emit sigStarClicked();
}

// Lights the stars up to the score: 3 sets stars 1, 2 and 3 to "yes" and stars 4 and 5 to "no".
void CStarScoreWidget::updateStars(int score) {
    if (!m_starGroup) return;
    m_evaluateLabel->setText(evaluateText(score));
    for (int value = m_firstStar; value <= m_lastStar; ++value) {
        QAbstractButton* star = m_starGroup->button(value);
        if (!star) continue;
        star->setProperty("state", value <= score ? QStringLiteral("yes") : QStringLiteral("no"));
        // Qt does not evaluate property selectors again when a dynamic property changes, so the
        // style is taken off and put back to make the new image show.
        star->style()->unpolish(star);
        star->style()->polish(star);
    }
    update();
}

// --- The panel ---

CFeedbackCtentWidget::CFeedbackCtentWidget(QWidget* parent) : QWidget(parent) {
    // The heights nearly fill the panel: margins 25 and 20, text box 240, spacing 20 and button 40
    // make 345 of 346. In width, 800 - 30 - 20 - 30 - 405 leaves 315 for the rating column.
    setFixedSize(800, 346);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(30, 25, 20, 20);
    outer->setSpacing(20);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_scoreLayout = new QVBoxLayout;
    m_scoreLayout->setContentsMargins(0, 0, 0, 0);
    m_scoreLayout->setSpacing(20);
    for (const FeedbackRow& r : kFeedbackRows) {
        auto* score = new CStarScoreWidget(this);
        score->setObjectName(QLatin1String(r.key));
        score->setTypeText(QString::fromUtf8(r.title));
        m_scoreLayout->addWidget(score);
        connect(score, &CStarScoreWidget::sigStarClicked, this,
                &CFeedbackCtentWidget::updateSendButtonState);
    }

    m_textEdit = new CCommonTextEdit(this);
    m_textEdit->setObjectName(QStringLiteral("text_edit"));
    m_textEdit->setPlaceholderText(QStringLiteral("还有其他建议可以在此补充哦~"));
    m_textEdit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_textEdit->setAcceptRichText(false);
    // The lower limit of 1 is what updateSendButtonState reads back through minLength(), so
    // changing it here also changes when sending is allowed.
    m_textEdit->setLengthRange(1, 500);
    m_textEdit->updateCountLabel();
    m_textEdit->setFixedSize(405, 240);

    row->addLayout(m_scoreLayout);
    row->addSpacing(30);
    row->addWidget(m_textEdit);
    outer->addLayout(row);

    m_sendButton = new QPushButton(QStringLiteral("提交"), this);
    m_sendButton->setObjectName(QStringLiteral("send_button"));
    m_sendButton->setFocusPolicy(Qt::NoFocus);
    m_sendButton->setCursor(Qt::PointingHandCursor);
    m_sendButton->setFlat(true);
    m_sendButton->setEnabled(false);
    m_sendButton->setFixedSize(150, 40);
    outer->addWidget(m_sendButton, 0, Qt::AlignCenter);
    setStyleSheet(QLatin1String(kPanelStyle));

    // Connected only once m_sendButton exists: the slot uses it without a null check, and a change
    // signalled by the setup calls above must not reach it too early.
    connect(m_textEdit, &CCommonTextEdit::sigStateChanged, this,
            &CFeedbackCtentWidget::updateSendButtonState);
    connect(m_sendButton, &QPushButton::clicked, this, &CFeedbackCtentWidget::onSendClicked);
}

void CFeedbackCtentWidget::paintEvent(QPaintEvent*) {
    HelpPageParts::paintStyledBackground(this);
}

// Items in the layout that are not rating rows cast to null and do not count against the result. A
// score below 1 means the row has not been clicked yet.
bool CFeedbackCtentWidget::allRowsScored() const {
    if (!m_scoreLayout) return true;
    for (int i = 0; i < m_scoreLayout->count(); ++i) {
        auto* row = qobject_cast<CStarScoreWidget*>(m_scoreLayout->itemAt(i)->widget());
        if (row && row->score() < 1) return false;
    }
    return true;
}

// Works out the state from scratch each time, so rating and typing may come in either order.
void CFeedbackCtentWidget::updateSendButtonState() {
    // A space is text too: what is typed goes as it is.
    const bool enoughText = m_textEdit && m_textEdit->textLength() >= m_textEdit->minLength();
    const QSignalBlocker blocker(m_sendButton);
    m_sendButton->setEnabled(enoughText && allRowsScored());
}

// QMap sorts by key, so the scores are held in key order, not in the order shown. The close signal
// goes out whether or not there is a service to send to.
void CFeedbackCtentWidget::onSendClicked() {
    QMap<QString, int> scores;
    for (int i = 0; m_scoreLayout && i < m_scoreLayout->count(); ++i) {
        if (auto* row = qobject_cast<CStarScoreWidget*>(m_scoreLayout->itemAt(i)->widget()))
            scores.insert(row->objectName(), row->score());
    }
    const QString text = m_textEdit ? m_textEdit->toPlainText() : QString();
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
        api->submitFeedback(scores, text);
    else
        qWarning() << "CFeedbackCtentWidget: no service, the feedback is not sent";
    emit sigCloseFeedBack();
}

// --- The dialog ---

CFeedbackWidget::CFeedbackWidget(QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0), Qt::FramelessWindowHint | Qt::Tool) {
    // The height is the header plus the panel: 20 + 83 + 16 = 119 for the tip row and 346 for the
    // panel. A change to one of these has to be carried over here.
    setFixedSize(800, 465);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing also schedules deletion, so a caller must not keep using a raw pointer to the dialog
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The parent is the mask made in the initializer list, not the widget the caller passed in.
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget())) mask->setContentWidget(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(173, 20, 0, 16);
    head->setSpacing(0);
    auto* tip = new QLabel(QStringLiteral("同学，本次课程怎么样？\n快来给课堂体验做个评价吧~"
                                          "我们会参考你的评价优化课堂哦~"),
                           this);
    tip->setObjectName(QStringLiteral("tip_label"));
    tip->setWordWrap(true);
    tip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->addWidget(tip);
    head->addStretch();
    QPushButton* closeButton = HelpPageParts::glyphButton("close_button", 0xE700, 26, this);
    head->addWidget(closeButton, 0, Qt::AlignVCenter);
    layout->addLayout(head);
    auto* content = new CFeedbackCtentWidget(this);
    content->setObjectName(QStringLiteral("feedback_content"));
    layout->addWidget(content);

    // Placed by hand outside the layouts, and created last so that it is stacked over its
    // siblings. At 181 wide it covers the first 8 pixels of the tip, which starts at 173, and at
    // 132 high it reaches 13 pixels into the panel, which starts at 119.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("image_label"));
    picture->setGeometry(0, 0, 181, 132);
    picture->setPixmap(QPixmap(QStringLiteral(":res/images/feedback/img_tamo.png")));
    picture->setScaledContents(true);
    setStyleSheet(QLatin1String(kDialogStyle));

    // Shared by the close button and the panel's send path. The signal goes out first, while the
    // dialog is still open.
    const auto finish = [this] {
        emit sigCloseFeedBack();
        close();
    };
    connect(closeButton, &QPushButton::clicked, this, finish);
    connect(content, &CFeedbackCtentWidget::sigCloseFeedBack, this, finish);
}

void CFeedbackWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Where its controls show ("feedback NAME at ...", each row's stars as
    // "feedback KEY star N at ..."): a support log reader, and the demo's driver, finds them.
    const QString who = QStringLiteral("feedback");
    HelpPageParts::logPlaces(this,
                             {QStringLiteral("close_button"), QStringLiteral("text_edit"),
                              QStringLiteral("send_button")},
                             who);
    for (const FeedbackRow& r : kFeedbackRows) {
        // findChild searches nested children too, so it reaches rows that belong to the panel.
        if (auto* row = findChild<CStarScoreWidget*>(QLatin1String(r.key)))
            HelpPageParts::logGroupPlaces(row->starGroup(),
                                          who + QLatin1Char(' ') + QLatin1String(r.key) +
                                              QStringLiteral(" star"));
    }
}
