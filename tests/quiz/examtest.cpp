/*
 * Supplies the exam suites with records, pages and readings of what happened. Free functions fill
 * plain records, fixture methods store the session state a page needs before building and showing
 * it, and query functions read toasts from the live widgets and messages from the logs after a
 * given mark. CKtVoCore and CStudyRoomManager are shared by all tests in the process, so their
 * exam state is cleared both before and after each one. The three QPointers hold at most one
 * window of each sort; making a new one deletes the old.
 */
#include "examtest.h"

#include "cexampaperlistitem.h"
#include "core/csocketcontrol.h"
#include "cstudyroommanager.h"
#include "formcorrectingpanel.h"
#include "formexamcorrecting.h"
#include "formexamrecord.h"
#include "formexamsetting.h"
#include "session/ktvocore.h"
#include "toastlabel.h"
#include "toastmessage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace ExamTest {

ExamType examType(const QString& id, int seq, const QString& name) {
    ExamType t;
    t.id = id;
    t.seq = seq;
    t.name = name;
    return t;
}

// Numbering starts at 1 and a count of 0 gives an empty list. With seq at ten times the number,
// examTypes(2) holds "T1" with 10 and "T2" with 20.
QList<ExamType> examTypes(int count) {
    QList<ExamType> out;
    for (int i = 1; i <= count; ++i)
        out << examType(QStringLiteral("T%1").arg(i), i * 10, QStringLiteral("类型%1").arg(i));
    return out;
}

ExamContent examPaper(const QString& title, int id, int questions, double score, bool online,
                      bool deleted) {
    ExamContent p;
    p.title = title;
    p.examTemplateId = id;
    p.questionCount = questions;
    p.sumScore = score;
    p.online = online;
    p.deleted = deleted;
    return p;
}

ExamRecord examRecord(const QString& title, int id, const QString& status, int seconds,
                      const QString& typeName) {
    ExamRecord r;
    r.examTitle = title;
    r.examId = id;
    r.status = status;
    r.durationTime = seconds;
    r.examTypeName = typeName;
    return r;
}

ExamSettingInfo settingInfo(const QList<ExamType>& types, const QList<ExamContent>& papers) {
    ExamSettingInfo info;
    info.examTypes = types;
    info.examContents = papers;
    return info;
}

ExamCorrectingData correctingRow(const QString& userId, const QString& name, int timeCost,
                                 int right, int wrong, int partRight, bool reviewed) {
    ExamCorrectingData d;
    d.userId = userId;
    d.userName = name;
    d.timeCost = timeCost;
    d.rightCount = right;
    d.wrongCount = wrong;
    d.partRightCount = partRight;
    d.reviewed = reviewed;
    return d;
}

// The time cost grows with the number so that rows can be told apart: "s3" took 180. The counts
// stay 0 and the rows are not reviewed, by the defaults of correctingRow.
QList<ExamCorrectingData> correctingRows(int count) {
    QList<ExamCorrectingData> out;
    for (int i = 1; i <= count; ++i)
        out << correctingRow(QStringLiteral("s%1").arg(i), QStringLiteral("学生%1").arg(i), 60 * i);
    return out;
}

// `total` is free of the number of rows, so one page of a longer list can be described, such as 20
// rows out of 45; curPageSize follows the rows actually given.
ExamCorrectInfo correctPage(int total, const QList<ExamCorrectingData>& rows,
                            const QString& questionId) {
    ExamCorrectInfo info;
    info.questionId = questionId;
    info.total = total;
    info.curPageSize = rows.size();
    info.rows = rows;
    return info;
}

// The three counts are stored as given and not checked against each other, so a test may pass any
// mix.
BlankAnswerInfo blankInfo(const QString& questionId, const QString& title, bool questionEnd,
                          int submitted, int reviewed, int all) {
    BlankAnswerInfo info;
    info.questionId = questionId;
    info.title = title;
    info.questionEnd = questionEnd;
    info.submitCount = submitted;
    info.reviewedCount = reviewed;
    info.allUserCount = all;
    return info;
}

ExamAnswerInfo blankAnswer(const QString& answer, const QString& keys, const QString& result) {
    ExamAnswerInfo a;
    a.answer = answer;
    a.rightAnswer = keys;
    a.correctionResult = result;
    return a;
}

QStringList typedToasts() {
    QStringList out;
    // Goes through the widgets of the whole application, so a toast counts whichever window it
    // belongs to. allWidgets promises no order, so neither does the result when there are several.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* toast = qobject_cast<CToastMessage*>(w))
            out << QStringLiteral("%1:%2")
                       .arg(toast->mainWidget()->property("mtype").toInt())
                       .arg(toast->tipText()->text());
    return out;
}

QStringList toastLabels(QWidget* window) {
    QStringList out;
    // Takes direct children of `window` only: a label parented to a widget inside it is not found,
    // and one that exists but is hidden is skipped.
    for (QLabel* l : window->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (dynamic_cast<CToastLabel*>(l) && l->isVisible()) out << l->text();
    return out;
}

void dropToasts() {
    // Collects first and deletes afterwards. Deleting one widget can take others with it as
    // children; their QPointers then turn null, and deleting null does nothing.
    QList<QPointer<QWidget>> gone;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<CToastMessage*>(w) || dynamic_cast<CToastLabel*>(w)) gone << w;
    for (const QPointer<QWidget>& w : gone) delete w.data();
}

// A line counts once however often the parts occur in it, and their order does not matter. With no
// parts at all, each line counts.
int linesWith(const QStringList& lines, const QStringList& parts) {
    int n = 0;
    for (const QString& line : lines) {
        bool all = true;
        for (const QString& p : parts) all = all && line.contains(p);
        n += all ? 1 : 0;
    }
    return n;
}

// The base fixture goes first; then the exam state left in the singletons is emptied, because
// those objects outlive a single test.
void ExamFixture::SetUp() {
    QuizFixture::SetUp();
    CKtVoCore::instance()->m_classroomExam.clear();
    CStudyRoomManager* rooms = CStudyRoomManager::instance();
    rooms->setInSelfStudyRoomExam(false);
    rooms->clearStudyTasks();
    rooms->m_checkInfo.clear();
}

// Windows go before the session data they were built on, and the base fixture comes last, the
// reverse of SetUp. A window the test did not make is a null pointer here, which delete accepts.
void ExamFixture::TearDown() {
    delete m_host.data();
    delete m_correcting.data();
    delete m_panel.data();
    CKtVoCore::instance()->m_blankCorrect.clear();
    dropToasts();
    // Lets events left by the deletions run while the fixture is still up, before the rest of the
    // state is cleared.
    QuizTest::flush();
    CStudyRoomManager* rooms = CStudyRoomManager::instance();
    rooms->setInSelfStudyRoomExam(false);
    rooms->clearStudyTasks();
    rooms->m_checkInfo.clear();
    CKtVoCore::instance()->m_classroomExam.clear();
    QuizFixture::TearDown();
}

namespace {

// Deleting the old host also deletes the page parented to it, so pointers from an earlier
// makeSetting or makeRecords end here.
QWidget* examHost(QPointer<QWidget>& host, QWidget* page) {
    delete host.data();
    host = new QWidget;
    host->setObjectName(QStringLiteral("exam_host"));
    host->setStyleSheet(QStringLiteral("QWidget#exam_host{background:rgba(69, 69, 69, 1);}"));
    auto* layout = new QVBoxLayout(host);
    // Without margins the page fills the whole 580 by 440 host. The fixed positions and sizes in
    // the tests rest on that.
    layout->setContentsMargins(0, 0, 0, 0);
    // Hands the page to the host, which owns it from here on; being a child before show, it
    // appears together with the host.
    page->setParent(host);
    layout->addWidget(page);
    host->resize(580, 440);
    host->show();
    return host;
}

}  // namespace

FormExamSetting* ExamFixture::makeSetting(bool selfStudy) {
    // Set in both directions and before the page is constructed, so a plain call also undoes an
    // earlier self-study one.
    CStudyRoomManager::instance()->setInSelfStudyRoomExam(selfStudy);
    auto* page = new FormExamSetting;
    examHost(m_host, page);
    QuizTest::flush();
    return page;
}

// Shares m_host with makeSetting, so it replaces a setting page that is up. The self-study state
// is left as it stands.
FormExamRecord* ExamFixture::makeRecords() {
    auto* page = new FormExamRecord;
    examHost(m_host, page);
    QuizTest::flush();
    return page;
}

FormExamSetting* ExamFixture::settingWith(const ExamSettingInfo& info, bool selfStudy) {
    FormExamSetting* page = makeSetting(selfStudy);
    page->setExamSettingInfo(info);
    // The type buttons are built only outside self-study, and only after the info is in, since
    // updateExamTypes reads from it. The papers are passed separately in either case.
    if (!selfStudy) page->updateExamTypes();
    page->setPaperList(info.examContents);
    QuizTest::flush();
    return page;
}

// The correcting window stands alone, not in the exam host, so it can be up beside a page made by
// makeSetting or makeRecords.
FormExamCorrecting* ExamFixture::makeCorrecting(const BlankAnswerInfo& info) {
    delete m_correcting.data();
    m_correcting = new FormExamCorrecting;
    m_correcting->setBasicInfo(info);
    // The session has to know the question and whether it has ended before the window is shown.
    CKtVoCore::instance()->m_blankCorrect.updateQuestionBasic(info.questionId, info.questionEnd);
    m_correcting->show();
    QuizTest::flush();
    return m_correcting;
}

// The panel is given only the answers; question, student, review state and counts go through the
// session, which is therefore filled before the panel is constructed.
FormCorrectingPanel* ExamFixture::makePanel(const QList<ExamAnswerInfo>& answers, bool reviewed,
                                            bool published, int right, int wrong, int partRight) {
    CurrentBlankCorrectInfo& correct = CKtVoCore::instance()->m_blankCorrect;
    // The same id as the default of correctPage, so a page reply built with that default belongs
    // to the panel's question.
    correct.updateQuestionBasic(QStringLiteral("q-7"), published);
    correct.setCurrentUser(QStringLiteral("s-1"), QStringLiteral("小明"), reviewed, right, wrong,
                           partRight);
    delete m_panel.data();
    m_panel = new FormCorrectingPanel;
    // Passes the address of the caller's own list and makes no copy here; a temporary argument
    // lasts only to the end of the calling statement.
    m_panel->setAnswerList(&answers);
    m_panel->show();
    QuizTest::flush();
    return m_panel;
}

void ExamFixture::choose(FormExamSetting* page, int seq, int row) {
    // A seq without a button is passed over silently, so only the paper is chosen then. The click
    // on the row toggles: choosing a row that is already checked lets it go.
    if (QAbstractButton* type = page->typeGroup()->button(seq)) type->click();
    const QList<CExamPaperListItem*> rows = page->paperRows();
    // On a row past the end this records a failure and leaves choose only; the calling test runs
    // on unless it checks for itself.
    ASSERT_LT(row, rows.size());
    clickRow(rows.at(row));
}

void ExamFixture::clickRow(CExamPaperListItem* row) {
    // Right of the radio button and its totals, on the row itself.
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() - 60, 20));
}

QList<QJsonObject> ExamFixture::serverArgs(const std::string& name, size_t from) const {
    QList<QJsonObject> out;
    const auto all = syncedRecords();
    // `from` is an index into the records, so a mark taken before an action limits the result to
    // what followed it.
    for (size_t i = from; i < all.size(); ++i) {
        if (all[i].ev() != "event" || all[i].str("name") != name) continue;
        const QJsonObject line =
            QJsonDocument::fromJson(QByteArray::fromStdString(all[i].line)).object();
        // An event without arguments still adds an empty object, so the size of the result equals
        // the number of matching events.
        out.append(line.value(QStringLiteral("args")).toArray().at(0).toObject());
    }
    return out;
}

bool ExamFixture::serverBarrier(size_t from) {
    // The barrier is itself a record request, so a later count of "doorexam_record" from the same
    // mark includes it.
    CSocketControl::instance()->getExamRecordInfo();
    return waitServerEvent("doorexam_record", from);
}

void ExamFixture::snapshotReply(const KtVoTest::HttpReply& reply) {
    http->addRule(KtVoTest::HttpMatch().pathPrefix(
                      QStringLiteral("/vo-lec/voExamPaper/saveExamPaperSnapshot")),
                  reply);
}

QJsonArray ExamFixture::snapshotRequests() const {
    QJsonArray out;
    // Keeps the whole request object, not just its path, so a test can look into what was sent as
    // well as count.
    for (const QJsonValue& r : http->requests())
        if (r.toObject()
                .value(QStringLiteral("path"))
                .toString()
                .endsWith(QLatin1String("/saveExamPaperSnapshot")))
            out.append(r);
    return out;
}

QList<QJsonObject> ExamFixture::orxMessages(const QString& name, size_t from) const {
    QList<QJsonObject> out;
    for (const std::string& command : boardCommands(from)) {
        // [0, 0, -1, "orxMessage", [name, body]]
        const QJsonArray c = QJsonDocument::fromJson(QByteArray::fromStdString(command)).array();
        // A command with fewer than five elements gives an undefined value here and thus an empty
        // array, so other board commands fail the test below without a length check.
        const QJsonArray message = c.at(4).toArray();
        if (c.at(3).toString() == QLatin1String("orxMessage") && message.at(0).toString() == name)
            out.append(message.at(1).toObject());
    }
    return out;
}

}  // namespace ExamTest
