/*
 * Takes a question from the user, checks it and hands it to the network service. A click on Submit
 * runs the checks in onSubmitClicked; a refused text leaves the page open. An accepted one goes to
 * submitQuestion at once, or by way of a confirm dialog when setDeviceOk was last given true.
 * m_patterns is chosen at construction and only read afterwards. Sending ends with sigClose, and
 * the service's answer goes to the classroom window, not to this page.
 */
#include "formonlinehelp.h"

#include "api/ktnetworkrequest.h"
#include "climitdclickpushbutton.h"
#include "commontextedit.h"
#include "commontipdialog.h"
#include "helppageparts.h"
#include "session/ktvocore.h"
#include "shellutils.h"
#include "toastlabel.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExp>
#include <QVBoxLayout>

namespace {

constexpr int kOnlineHelpWidth = 650;
constexpr int kOnlineHelpHeight = 502;
// Both limits are given to the editor; onSubmitClicked tests the lower one again.
constexpr int kDescriptionMin = 5;
constexpr int kDescriptionMax = 200;
constexpr int kRefusalToastMs = 2000;
constexpr int kSubmitGuardMs = 1000;
// A pattern longer than this is still tried, but said in the log: the
// server's list is meant to hold short word lists.
constexpr int kLongPatternChars = 1000;

const char* const kOnlineHelpTrackKind = "0090";

QString refusalTip() {
    return QStringLiteral("请正确描述您的问题");
}

// Used when the session has no patterns of its own. The second expression matches three or more
// characters in a row outside the range 一 to 龥, with one character on either side. Digits, Latin
// letters, spaces and punctuation all add to such a run: 视频abc卡了 contains one, 视频ab卡了 does not.
QList<PatternData> builtInPatterns() {
    PatternData words;
    words.pattern = QStringLiteral("(^.*[操 滚 坏 蛋 爱 狗 死 傻逼 钱 骚 艹 屎 爸].*$)|(^.*sb.*$)");
    words.patternTip = refusalTip();
    PatternData latinRun;
    latinRun.pattern = QStringLiteral(".[^一-龥]{3,}.");
    latinRun.patternTip = refusalTip();
    return {words, latinRun};
}

// The classroom window, when there is one and it is a widget.
QWidget* classroomWindow() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

// Counts for the log only; no text is refused for it. Line breaks are left out because they are
// ordinary in a description of several lines, while a tab is counted.
int controlCharacters(const QString& text) {
    int count = 0;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\n')) ++count;
    return count;
}

}  // namespace

FormOnlineHelp::FormOnlineHelp(QWidget* parent) : QWidget(parent) {
    initUi();
    setStyleSheet(QStringLiteral(
        "FormOnlineHelp{background:#FFFFFF;}"
        "QLabel#title_label{font-size:16px;color:#333333;}"
        "QPushButton#back_button,QPushButton#close_button"
        "{border:none;background:transparent;color:#999999;}"
        "QLabel#head_separator{background:#EEEEEE;}"
        "QLabel#select_tip{font-size:14px;color:#333333;}"
        "QRadioButton{font-size:14px;color:#333333;}"
        "QTextEdit#question_edit{border:1px solid #DDDDDD;border-radius:4px;font-size:14px;"
        "color:#333333;padding:6px;}"
        "QTextEdit#question_edit QLabel#count_label{font-size:12px;color:#999999;}"
        "QPushButton#submit_button{min-width:160px;min-height:36px;border:none;"
        "border-radius:18px;font-size:14px;color:#FFFFFF;background:#3392FF;}"
        "QPushButton#submit_button:disabled{background:#B3D6FF;}"));

    // The session keeps its list: every later help centre reads it too.
    const QList<PatternData> configured = CKtVoCore::instance()->m_workOrderPatterns;
    // The session's list replaces the built-in one as a whole; the two are not merged. It is read
    // once, so a list that changes later does not reach an open page.
    m_patterns = configured.isEmpty() ? builtInPatterns() : configured;
}

FormOnlineHelp::~FormOnlineHelp() = default;

void FormOnlineHelp::initUi() {
    setFixedSize(kOnlineHelpWidth, kOnlineHelpHeight);
    VoClientGlobal::loadIconFont();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 20);
    page->setSpacing(0);

    QPushButton* back = nullptr;
    QPushButton* close = nullptr;
    // The back and close pointers are filled in by this call and used below without a check, so
    // both buttons must exist when it returns.
    page->addLayout(HelpPageParts::headerRow(tr("Online Help"), this, &back, &close));
    // Only a student is offered the way back to the common questions.
    back->setVisible(CKtVoCore::instance()->isSelfStudent());
    page->addWidget(HelpPageParts::separatorLine("head_separator", this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 20);
    body->setSpacing(10);
    auto* selectTip = new QLabel(tr("Please select question type"), this);
    selectTip->setObjectName(QStringLiteral("select_tip"));
    selectTip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    body->addWidget(selectTip);

    auto* types = new QHBoxLayout;
    types->setContentsMargins(0, 0, 0, 10);
    types->setSpacing(20);
    m_typeGroup = new QButtonGroup(this);
    m_typeGroup->setExclusive(true);
    // The ids are more than keys of the group: the clicked one becomes m_questionType and is sent
    // to the service as it stands. Renumbering a row changes what the service receives.
    const struct {
        int id;
        const char* name;
        QString text;
    } typeRows[] = {
        {1, "video_button", tr("Video")},
        {2, "ppt_button", tr("PPT")},
        {3, "offline_caton_button", tr("Offline Caton")},
        {4, "other_button", tr("Other Question")},
    };
    for (const auto& row : typeRows) {
        auto* button = new QRadioButton(row.text, this);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setCheckable(true);
        // Checking a button from code does not emit idClicked, so this leaves m_questionType
        // untouched; its initial value has to be 1 too, to agree with the row preselected here.
        button->setChecked(row.id == 1);
        m_typeGroup->addButton(button, row.id);
        types->addWidget(button);
    }
    types->addStretch();
    body->addLayout(types);

    m_questionEdit = new CCommonTextEdit(this);
    m_questionEdit->setObjectName(QStringLiteral("question_edit"));
    m_questionEdit->setPlaceholderText(tr("Detailed description of the problem, at least 5 words"));
    m_questionEdit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Pasted markup would only reach the service as its plain text anyway.
    m_questionEdit->setAcceptRichText(false);
    m_questionEdit->setLengthRange(kDescriptionMin, kDescriptionMax);
    m_questionEdit->updateCountLabel();
    body->addWidget(m_questionEdit);
    page->addLayout(body);
    page->addStretch();

    m_submitButton = new QPushButton(tr("Submit"), this);
    m_submitButton->setObjectName(QStringLiteral("submit_button"));
    m_submitButton->setFlat(true);
    m_submitButton->setFocusPolicy(Qt::NoFocus);
    m_submitButton->setCursor(Qt::PointingHandCursor);
    // Stays disabled until the editor reports through sigStateChanged that the text is no longer
    // too short.
    m_submitButton->setEnabled(false);
    CLimitDClickPushButton::install(m_submitButton, kSubmitGuardMs);
    auto* submitRow = new QHBoxLayout;
    submitRow->setContentsMargins(0, 0, 0, 0);
    submitRow->addStretch();
    submitRow->addWidget(m_submitButton);
    submitRow->addStretch();
    page->addLayout(submitRow);

    connect(close, &QPushButton::clicked, this, &FormOnlineHelp::sigClose);
    connect(m_questionEdit, &CCommonTextEdit::sigStateChanged, this,
            [this](bool tooShort) {
                m_submitButton->setEnabled(!tooShort);
                qInfo() << "FormOnlineHelp: Submit" << (tooShort ? "disabled" : "enabled");
            });
    connect(m_questionEdit, &QTextEdit::textChanged, this, [this] {
        if (m_questionEdit->toPlainText().length() == kDescriptionMax)
            qInfo() << "FormOnlineHelp: the description is at its" << kDescriptionMax
                    << "characters; more is cut";
    });
    connect(m_typeGroup, &QButtonGroup::idClicked, this,
            [this](int id) { m_questionType = id; });
    connect(m_submitButton, &QPushButton::clicked, this, &FormOnlineHelp::onSubmitClicked);
    // The flag is read at the click, not when the connection is made, so a later setDeviceOk is
    // respected and the device result travels back with the user.
    connect(back, &QPushButton::clicked, this, [this] { emit sigGotoCommonQuestion(isDeviceOk()); });
}

// Decides how an accepted question leaves the page: true puts the dialog in between, false sends
// at once.
void FormOnlineHelp::setDeviceOk(bool ok) {
    m_deviceOk = ok;
}

bool FormOnlineHelp::isDeviceOk() const {
    return m_deviceOk;
}

// A QWidget subclass does not draw its style sheet background by itself; without this handler the
// white background set in the constructor would be lost.
void FormOnlineHelp::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    HelpPageParts::paintStyledBackground(this);
}

void FormOnlineHelp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    HelpPageParts::roundCorners(this);
}

bool FormOnlineHelp::isMostlyChinese(const QString& text) {
    if (text.isEmpty()) return false;
    // Needs strictly more than half, in integers to avoid rounding: 3 Chinese characters of 6 give
    // 6 > 6 and fail, 4 of 7 give 8 > 7 and pass. Whatever countChineseChars does not count still
    // adds to the length.
    return 2 * countChineseChars(text) > text.length();
}

// The first refusing record wins and supplies the tip, so the order of the list matters; null
// means that none refuses. The pointer leads into m_patterns and is good only while that list
// stays unchanged.
const PatternData* FormOnlineHelp::refusingPattern(const QString& text) const {
    for (const PatternData& record : m_patterns) {
        if (record.isEmpty()) {
            qWarning() << "FormOnlineHelp: a pattern record without pattern or tip is skipped";
            continue;
        }
        if (record.pattern.length() > kLongPatternChars)
            qWarning() << "FormOnlineHelp: a pattern of" << record.pattern.length()
                       << "characters is tried";
        // Tested before the filter runs, so that a record which does not compile is passed over
        // and the ones after it are still tried. The log keeps its first 80 characters.
        if (!QRegExp(record.pattern, Qt::CaseSensitive).isValid()) {
            qWarning().noquote() << "FormOnlineHelp: pattern" << record.pattern.left(80)
                                 << "is not a valid expression and refuses nothing";
            continue;
        }
        if (!passesRegExpFilter(text, record.pattern)) return &record;
    }
    return nullptr;
}

// The order of the checks decides what the user is told: a text that is both not mostly Chinese
// and caught by a pattern gets the general tip, not the pattern's own. A text that is too short
// gets a log line and no toast.
void FormOnlineHelp::onSubmitClicked() {
    const QString text = m_questionEdit->toPlainText();
    // The click limiter enables the button again whatever the text became.
    if (text.length() < kDescriptionMin) {
        qInfo() << "FormOnlineHelp: a description of" << text.length() << "characters is too short";
        return;
    }
    if (const int controls = controlCharacters(text))
        qWarning() << "FormOnlineHelp: the description holds" << controls << "control characters";
    // For example, ppt卡了 is long enough with 5 characters, but its 2 Chinese ones give 4 > 5, so
    // it is refused here.
    if (!isMostlyChinese(text)) {
        qInfo() << "FormOnlineHelp: the description is not mostly Chinese; refused";
        CToastLabel::showToast(refusalTip(), this, kRefusalToastMs, QString());
        return;
    }
    if (const PatternData* refusing = refusingPattern(text)) {
        qInfo() << "FormOnlineHelp: the description is refused by a pattern";
        CToastLabel::showToast(refusing->patternTip, this, kRefusalToastMs, QString());
        return;
    }
    // When the device check went well, the user is first advised to reenter the class and has to
    // confirm the question; otherwise it is sent without asking.
    if (m_deviceOk)
        showDeviceOkDialog();
    else
        submitQuestion();
}

void FormOnlineHelp::showDeviceOkDialog() {
    QWidget* classroom = classroomWindow();
    if (!classroom) {
        qWarning() << "FormOnlineHelp: no classroom window; nothing is sent";
        emit sigClose();
        return;
    }
    // The parent is the classroom window and not this page, so the dialog can outlive the page.
    auto* dialog = new CCommonTipDialog(classroom);
    dialog->setObjectName(QStringLiteral("deviceOkDialog"));
    dialog->setTipImage(QStringLiteral(":/res/images/help_center/device_ok.png"));
    dialog->setTipText(tr("The system detects that your device is OK. You can try to reenter."));
    dialog->setConfirmText(tr("Submit"));
    // The confirm button may be null, hence the test. Its object name is the one given to
    // logPlaces below, and the two must stay equal.
    if (dialog->confirmButton())
        dialog->confirmButton()->setObjectName(QStringLiteral("device_ok_confirm"));
    // The page may be gone by the answer: then the dialog only closes.
    connect(dialog, &CCommonTipDialog::sigConfirm, this, &FormOnlineHelp::submitQuestion);
    // Slots run in the order they were connected: the question is sent and the page emits sigClose
    // before the dialog closes.
    connect(dialog, &CCommonTipDialog::sigConfirm, dialog, &QWidget::close);
    // Cancelling gives up the question: nothing is sent, and the page asks to be closed as well.
    connect(dialog, &CCommonTipDialog::sigCancel, this, &FormOnlineHelp::sigClose);
    connect(dialog, &CCommonTipDialog::sigCancel, dialog, &QWidget::close);
    // Shown where it was made, it would sit in the screen's corner.
    dialog->move(VoClientGlobal::centerPosInMainWindow(dialog->width(), dialog->height()));
    // Returns at once; the answer arrives through the signals connected above. The description and
    // its type are read only when the user confirms.
    dialog->show();
    HelpPageParts::logPlaces(dialog, {QStringLiteral("device_ok_confirm")});
}

// Looks up the classroom window again, because it may have gone while the dialog was open. It is
// needed as the receiver of the service's answer, so without it no request is made.
void FormOnlineHelp::submitQuestion() {
    QWidget* classroom = classroomWindow();
    CKtNetworkRequest* service = CKtNetworkRequest::instance();
    if (!classroom) {
        qWarning() << "FormOnlineHelp: no classroom window; nothing is sent";
    } else if (!service) {
        qWarning() << "FormOnlineHelp: no service object; nothing is sent";
    } else {
        qInfo() << "FormOnlineHelp: asking for assistance, question type" << m_questionType;
        // SLOT names the receiver's slot as text, which the compiler does not check: the classroom
        // window must have a slot of this name and signature, and renaming it there means changing
        // it here.
        service->submitQuestionDesc(
            m_questionType, m_questionEdit->toPlainText(), classroom,
            SLOT(onSubmitQuestionInfoFinished(KtVoCore::Request, KtVoCore::Response)));
        // Recorded as soon as the request is handed over, whatever the service answers later; the
        // two branches above leave no record.
        CTrackReporter::instance()->track(QStringLiteral("rcodc"),
                                          QLatin1String(kOnlineHelpTrackKind));
    }
    // Reached from all three branches and without waiting for the answer, so the page may be gone
    // by the time the service replies.
    emit sigClose();
}
