#pragma once

// The seam of the exam pages' suites: the pages in a plain host window over
// the teacher's classroom, records as the server sends them, the toasts and
// toast labels on show, and what the server got since a mark.
#include "quiztest.h"

#include "records/examrecords.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class CExamPaperListItem;
class FormCorrectingPanel;
class FormExamCorrecting;
class FormExamRecord;
class FormExamSetting;
class QWidget;

namespace ExamTest {

ExamType examType(const QString& id, int seq, const QString& name);
// Types "T1".."Tn" with seq 10, 20, … and names "类型1"…
QList<ExamType> examTypes(int count);
ExamContent examPaper(const QString& title, int id, int questions = 20, double score = 100,
                      bool online = true, bool deleted = false);
ExamRecord examRecord(const QString& title, int id, const QString& status, int seconds,
                      const QString& typeName = QStringLiteral("期中"));
ExamSettingInfo settingInfo(const QList<ExamType>& types, const QList<ExamContent>& papers);

// Correcting: a student's row, rows "s1".."sN" named "学生1"…, one page reply,
// a question's basic info and one blank of a student's answers.
ExamCorrectingData correctingRow(const QString& userId, const QString& name, int timeCost = 60,
                                 int right = 0, int wrong = 0, int partRight = 0,
                                 bool reviewed = false);
QList<ExamCorrectingData> correctingRows(int count);
ExamCorrectInfo correctPage(int total, const QList<ExamCorrectingData>& rows,
                            const QString& questionId = QStringLiteral("q-7"));
BlankAnswerInfo blankInfo(const QString& questionId, const QString& title, bool questionEnd,
                          int submitted = 0, int reviewed = 0, int all = 0);
ExamAnswerInfo blankAnswer(const QString& answer, const QString& keys,
                           const QString& result = QString());

// The toasts on show as "type:text" ("0:…" an error, "1:…" information).
QStringList typedToasts();
// The texts of the toast labels laid over `window`.
QStringList toastLabels(QWidget* window);
// Every toast and toast label gone, so a row sees only its own.
void dropToasts();
// Log lines that hold every one of `parts`.
int linesWith(const QStringList& lines, const QStringList& parts);

class ExamFixture : public QuizTest::QuizFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A page in a host window of its own, shown: with `selfStudy` the page
    // is built while a self-study exam is being set.
    FormExamSetting* makeSetting(bool selfStudy = false);
    FormExamRecord* makeRecords();
    // makeSetting, then the info handed over as the exam window does.
    FormExamSetting* settingWith(const ExamSettingInfo& info, bool selfStudy = false);
    // The correcting window shown with the basic info, the session's question
    // stored as the classroom does.
    FormExamCorrecting* makeCorrecting(const BlankAnswerInfo& info);
    // The session's student stored as the row button does, then the panel
    // shown with the answers, as the exam manager does.
    FormCorrectingPanel* makePanel(const QList<ExamAnswerInfo>& answers, bool reviewed = false,
                                   bool published = false, int right = 0, int wrong = 0,
                                   int partRight = 0);

    // Checks the type button of that seq, then clicks the row at `row`.
    static void choose(FormExamSetting* page, int seq, int row);
    // Clicks a row through the mouse, at its middle.
    static void clickRow(CExamPaperListItem* row);

    // The first argument of each event of that name at the server since `from`.
    QList<QJsonObject> serverArgs(const std::string& name, size_t from) const;
    // Every request sent before it is at the server once this returns: the
    // record request travels after them on the same session.
    bool serverBarrier(size_t from);
    // The snapshot answers the loopback service returns (one rule).
    void snapshotReply(const KtVoTest::HttpReply& reply);
    QJsonArray snapshotRequests() const;
    // The bodies of the board's "orxMessage" commands of that name since `from`.
    QList<QJsonObject> orxMessages(const QString& name, size_t from) const;

    QPointer<QWidget> m_host;
    QPointer<FormExamCorrecting> m_correcting;
    QPointer<FormCorrectingPanel> m_panel;
};

}  // namespace ExamTest
