#include "studentpanelstest.h"

#include "canswermachinemanager.h"
#include "canswerpanel.h"
#include "core/csocketcontrol.h"
#include "cpanelbar.h"
#include "cpublishpanel.h"
#include "ccoursewarewidget.h"
#include "quizpanelframe.h"
#include "uifeatures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

namespace StudentPanelsTest {

const char* const kSingleType = "SINGLE_CHOICE_QUESTION";
const char* const kMultipleType = "MULTIPLE_CHOICE_QUESTION";

namespace {

QList<QString> letters(const char* text) {
    QList<QString> out;
    for (const QChar c : QString::fromLatin1(text)) out.append(QString(c));
    return out;
}

}  // namespace

KtQuestion question(int index, const char* type, const char* options, const char* norm) {
    KtQuestion q;
    q.index = index;
    q.type = QString::fromLatin1(type);
    q.options = letters(options);
    q.normOptions = letters(norm);
    return q;
}

QList<KtQuestion> compoundSet(int count) {
    QList<KtQuestion> out;
    for (int i = 1; i <= count; ++i) out.append(question(i, kMultipleType, "ABCD", "B"));
    return out;
}

QString tabText(const QString& rest) {
    return QString(QuizPanelFrame::kTabMark) + rest;
}

QString barText(const QString& rest) {
    return QString(QuizPanelFrame::kBarMark) + rest;
}

QString answersText(const QList<AnswerResult>& answers) {
    QStringList out;
    for (const AnswerResult& a : answers)
        out << QStringLiteral("%1:%2").arg(a.index).arg(QStringList(a.resultOptions).join(QString()));
    return out.join(' ');
}

void StudentPanelFixture::startQuestion(int seq, const QString& category,
                                        const QList<KtQuestion>& questions) {
    auto* info = new QuestionInfo;
    info->seq = seq;
    info->category = category;
    info->questionCount = questions.size();
    info->questionInfos = questions;
    inject(SignalEventType::START_QUESTION, QString(), 0, info);
}

CAnswerPanel* StudentPanelFixture::panel() {
    return manager()->answerPanel();
}

CPublishPanel* StudentPanelFixture::published() {
    return manager()->publishPanel();
}

CPanelBar* StudentPanelFixture::bar() {
    return manager()->panelBar();
}

QList<QPushButton*> StudentPanelFixture::choices(const CAnswerPanel* panel) {
    QList<QPushButton*> out;
    for (QPushButton* b : panel->findChildren<QPushButton*>(QStringLiteral("choice_button")))
        if (!b->isHidden()) out.append(b);
    // In the order they were made, which is the row's.
    return out;
}

QString StudentPanelFixture::choicesText(const CAnswerPanel* panel) {
    QString out;
    for (const QPushButton* b : choices(panel))
        out += b->isChecked() ? QStringLiteral("[%1]").arg(b->text()) : b->text();
    return out;
}

void StudentPanelFixture::choose(CAnswerPanel* panel, const QString& letters) {
    for (const QChar letter : letters)
        for (QPushButton* b : choices(panel))
            if (b->text() == QString(letter)) b->click();
}

QPushButton* StudentPanelFixture::button(const QWidget* panel, const char* objectName) {
    return panel->findChild<QPushButton*>(QString::fromLatin1(objectName));
}

QString StudentPanelFixture::paintedTitle(CQuizTabPanel* panel) {
    panel->grab();
    return panel->title();
}

void StudentPanelFixture::pressTab(CQuizTabPanel* panel) {
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, panel->tabHandle().center());
}

QPoint StudentPanelFixture::bandPlace(const QWidget* panel) const {
    CAulinMainWindow* w = window();
    const QPoint page = w->coursewareWidget()->mapToGlobal(QPoint(0, 0));
    const int pageWidth = w->coursewareWidget()->frameGeometry().width();
    const QRect classroom(w->mapToGlobal(QPoint(0, 0)), w->size());
    return QPoint(page.x() + (pageWidth - panel->width()) / 2,
                  classroom.bottom() + 1 - panel->height() - 30);
}

bool StudentPanelFixture::answerOne(int seq, const KtQuestion& question, const QString& letters,
                                    const std::string& ack) {
    if (!ackEvent("submit_question", ack)) return false;
    startQuestion(seq, QStringLiteral("SINGLE"), {question});
    if (!panel()) return false;
    choose(panel(), letters);
    button(panel(), "submit_question")->click();
    return KtVoTest::waitFor([&] { return !panel(); }, 5000);
}

QStringList StudentPanelFixture::sent(const char* event, size_t from) const {
    QStringList out;
    for (const QJsonArray& args : requestArgs(event, from))
        out << QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
    return out;
}

void StudentPanelFixture::roundTrip() {
    // A statistics query answered at once: its answer is handled after every
    // acknowledgement the server gave before it.
    ASSERT_TRUE(ackEvent("question_stat", R"([{"success":true,"data":{"stuCount":1}}])"));
    QSignalSpy answered(Uifeatures::instance(), &Uifeatures::sigUpdateAnswerStatistics);
    CSocketControl::instance()->getQuestionStatistics(999, 1, false);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return answered.count() > 0; }, 5000));
}

}  // namespace StudentPanelsTest
