/*
 * Builds one student's row from a checked copy of the server's record and keeps its two buttons in
 * step with the classroom. The constructor clamps the record and subscribes to Uifeatures, except
 * in a student's own client; the subclass then makes the labels and the operation box through the
 * protected helpers. A click only asks CTableMicController for a change, and the button's look
 * follows when sigUpdateUserInfo reaches onUpdateUserInfo(). These updates do not rewrite
 * m_detail, so it tells what the row started with.
 */
#include "canswerlistrow.h"

#include "elidedlabel.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "uifeatures.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include <climits>

namespace {

// Who a warning is about: the id, else the name.
QString rowName(const StudentAnswerDetail& d) {
    return d.answer.userId.isEmpty() ? d.answer.username : d.answer.userId;
}

// A value in range is left alone and not logged. With the bounds 0 and 359999, a duration of
// 400000 becomes 359999 and one of -5 becomes 0.
void clampField(const StudentAnswerDetail& d, const char* field, int& value, int low, int high) {
    const int shown = qBound(low, value, high);
    if (shown == value) return;
    qWarning().noquote() << QStringLiteral("answer list: row \"%1\": \"%2\" is %3, shown as %4")
                                .arg(rowName(d), QLatin1String(field))
                                .arg(value)
                                .arg(shown);
    value = shown;
}

// The server's row with what a row can show: numbers within their range,
// each change logged with the field it mends.
StudentAnswerDetail checkedDetail(StudentAnswerDetail d, bool withTotals) {
    // The row is still made, but clicks and updates go by the id, so their handlers return early
    // for it.
    if (d.answer.userId.isEmpty())
        qWarning().noquote()
            << QStringLiteral(
                   "answer list: row \"%1\" has no \"userId\"; its stage and voice "
                   "buttons stay disabled")
                   .arg(d.answer.username);
    clampField(d, "duration", d.answer.duration, 0, CAnswerListRow::kLongestDuration);
    // Numbers the row does not show are neither changed nor reported. With totals, a rate of 120
    // becomes 100 and a count of -1 becomes 0.
    if (withTotals) {
        clampField(d, "submitQuestionCount", d.answer.submitQuestionCount, 0, INT_MAX);
        clampField(d, "individualCorrectRate", d.answer.individualCorrectRate, 0, 100);
    }
    return d;
}

QPushButton* rowButton(const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

CAnswerListRow::CAnswerListRow(const StudentAnswerDetail& detail, bool withTotals, QWidget* parent)
    : QWidget(parent), m_detail(checkedDetail(detail, withTotals)) {
    setAttribute(Qt::WA_StyledBackground);
    // A student's own client shows the rows as they came.
    if (!CKtVoCore::instance()->isSelfStudent())
        connect(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo, this,
                &CAnswerListRow::onUpdateUserInfo);
}

CAnswerListRow::~CAnswerListRow() {
    m_detail.clear();
}

// metaObject() is virtual and, during construction, answers for the class whose constructor is
// running. A call from this base constructor would therefore look the text up under CAnswerListRow
// instead of the subclass.
QString CAnswerListRow::translated(const char* source) const {
    return QCoreApplication::translate(metaObject()->className(), source);
}

CElidedLabel* CAnswerListRow::makeNameLabel() {
    auto* label = new CElidedLabel(this);
    label->setObjectName(QStringLiteral("name_label"));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    label->setFont(font);
    label->setText(m_detail.answer.username);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(m_detail.online);
    return label;
}

// Disabling the label makes the QLabel:disabled rule draw it faint for an offline student. This is
// read once; later updates touch only the buttons.
QLabel* CAnswerListRow::makeLabel(const char* objectName, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(objectName));
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(m_detail.online);
    return label;
}

QWidget* CAnswerListRow::makeOperationBox(const QMargins& margins, const QString& placeholder) {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("operate_widget"));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);

    const bool hasUser = !m_detail.answer.userId.isEmpty();
    // A non-empty position name counts as being on stage. An online student with an id then gets
    // an enabled red StepDown and a disabled voice button.
    const bool onStage = !m_detail.position.name.isEmpty();
    m_stepButton = rowButton("step_button", box);
    m_stepButton->setText(onStage ? translated("StepDown") : translated("StepUp"));
    m_stepButton->setProperty("canStepDown", m_detail.online && onStage);
    m_stepButton->setEnabled(m_detail.online && hasUser);

    m_micButton = rowButton("lianmai_button", box);
    m_micButton->setText(m_detail.onRtVoice ? translated("MicDown") : translated("MicUp"));
    m_micButton->setProperty("canMicDown", m_detail.online && m_detail.onRtVoice);
    m_micButton->setEnabled(m_detail.online && !onStage && hasUser);

    m_placeholder = new QLabel(placeholder, box);
    m_placeholder->setObjectName(QStringLiteral("ai_tutor_oper"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setEnabled(m_detail.online);

    // Both buttons exist even when hidden, because updateStepButton() and updateMicButton() use
    // them without a null check. The box must be made before either runs.
    const bool aiTutor = CKtVoCore::instance()->isAILessonTutor();
    m_stepButton->setVisible(!aiTutor);
    m_micButton->setVisible(!aiTutor);
    m_placeholder->setVisible(aiTutor);
    layout->addWidget(m_stepButton);
    layout->addWidget(m_micButton);
    layout->addWidget(m_placeholder);

    connect(m_stepButton, &QPushButton::clicked, this, &CAnswerListRow::onStepClicked);
    connect(m_micButton, &QPushButton::clicked, this, &CAnswerListRow::onMicClicked);
    return box;
}

void CAnswerListRow::addGap(QHBoxLayout* layout, int width) {
    layout->addSpacerItem(new QSpacerItem(width, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
}

QString CAnswerListRow::sharedStyle(int buttonWidth) {
    // One arg() call fills both %1 markers, so a width of 60 fixes the buttons at 60px. The
    // :disabled rule must stay after the canStepDown and canMicDown rules: they weigh the same and
    // the later one wins, which keeps a disabled MicDown faint rather than red.
    return QStringLiteral(
               "QLabel{background:transparent;font-family:\"Microsoft YaHei\";font-size:12px;"
               "font-weight:400;color:#FFFFFF;}"
               "QLabel:disabled{color:rgba(255, 255, 255, 0.2);}"
               "QWidget#operate_widget{background:transparent;}"
               "QPushButton#step_button,QPushButton#lianmai_button{min-width:%1px;max-width:%1px;"
               "border:none;background:transparent;font-family:\"Microsoft YaHei\";"
               "font-size:12px;font-weight:400;color:#FFFFFF;}"
               "QPushButton#step_button[canStepDown=\"true\"],"
               "QPushButton#lianmai_button[canMicDown=\"true\"]{color:rgba(239, 76, 79, 1);}"
               "QPushButton#step_button:disabled,QPushButton#lianmai_button:disabled{"
               "color:rgba(255, 255, 255, 0.2);font-weight:100;}"
               "QLabel#ai_tutor_oper{background:transparent;font-size:12px;"
               "color:rgba(255, 255, 255, 0.2);}")
        .arg(buttonWidth);
}

void CAnswerListRow::onStepClicked() {
    const QString& userId = m_detail.answer.userId;
    if (userId.isEmpty()) return;
    // The classroom's state decides, not this row's copy.
    if (Uifeatures::instance()->isUserOnTable(userId))
        CTableMicController::instance()->userStepDown(userId);
    else
        CTableMicController::instance()->userStepUp(VoClientGlobal::TABLE, userId, -1, QRect());
}

void CAnswerListRow::onMicClicked() {
    const QString& userId = m_detail.answer.userId;
    if (userId.isEmpty()) return;
    if (Uifeatures::instance()->isUserOnMic(userId))
        CTableMicController::instance()->closeRTVoice(userId);
    else
        CTableMicController::instance()->openRTVoice(userId, -1);
}

void CAnswerListRow::onUpdateUserInfo(const KtUserInfo& user) {
    const QString& own = m_detail.answer.userId;
    // Empty ids are turned away first because two of them would compare as equal. Otherwise "AB12"
    // matches "ab12".
    if (user.userId.isEmpty() || own.isEmpty() ||
        user.userId.compare(own, Qt::CaseInsensitive) != 0)
        return;
    updateStepButton(user);
    updateMicButton(user);
    Uifeatures::instance()->updateUserMediaState(user.userId, user.onTable, user.onRtVoice);
}

void CAnswerListRow::updateStepButton(const KtUserInfo& user) {
    m_stepButton->setText(user.onTable ? translated("StepDown") : translated("StepUp"));
    m_stepButton->setProperty("canStepDown", user.online && user.onTable);
    // The style does not look up property selectors again when a property changes, so the new
    // canStepDown colour shows only after this.
    repolish(m_stepButton);
    m_stepButton->setEnabled(user.online);
}

void CAnswerListRow::updateMicButton(const KtUserInfo& user) {
    m_micButton->setText(user.onRtVoice ? translated("MicDown") : translated("MicUp"));
    m_micButton->setProperty("canMicDown", user.online && user.onRtVoice);
    repolish(m_micButton);
    // Being on stage blocks the voice button here as in makeOperationBox(), but is now read from
    // onTable instead of the position name.
    m_micButton->setEnabled(user.online && !user.onTable);
}

void CAnswerListRow::repolish(QWidget* w) {
    w->style()->unpolish(w);
    w->style()->polish(w);
}
