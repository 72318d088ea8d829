// The quiz managers and the class rank list called member by member over a
// hidden parent: each window there exactly until it is closed, nothing
// popped up.
#include "canswerrankmanager.h"
#include "cclassroomexammanager.h"
#include "cclasssortlistwidget.h"
#include "ccompetitiveanswermanager.h"
#include "formcompetitiveanswer.h"
#include "widgettest.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

const QRect kRect(1, 2, 3, 4);

class QuizCalls : public ::testing::Test {
protected:
    void TearDown() override {
        CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
        CClassroomExamManager::instance()->closeClassroomExam();
        CClassroomExamManager::instance()->closeExamCorrecting();
        CClassroomExamManager::instance()->closeCorrectingPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget m_parent;
};

}  // namespace

TEST_F(QuizCalls, Quizzes) {
    std::vector<std::function<void()>> r;
    // The competitive answer: one window over the parent,
    // there exactly until it is closed.
    CCompetitiveAnswerManager* c = CCompetitiveAnswerManager::instance();
    r.push_back([&] { c->showCompetitiveAnswer(CompeteStatus::STARTED, nullptr, kRect, &m_parent); });
    r.push_back([&] {
        ASSERT_TRUE(c->isCompetitiveAnswerOpen());
        EXPECT_EQ(c->window()->parentWidget(), &m_parent);
        EXPECT_EQ(c->window()->competeStatus(), CompeteStatus::STARTED);
    });
    r.push_back([&] { c->lowerCompetitiveAnswer(); });
    r.push_back([&] { c->closeCompetitiveAnswer(); });
    r.push_back([&] { EXPECT_FALSE(c->isCompetitiveAnswerOpen()); });

    // The rank manager: one group is ignored, two open a
    // panel until it is closed.
    AnswerRankInfo rank;
    rank.questionId = "q7";
    rank.rankGroups.append(GroupAnswerRankInfo());
    CAnswerRankManager* rm = CAnswerRankManager::instance();
    r.push_back([&] { rm->showAnswerRank(rank, kRect, &m_parent); });
    r.push_back([&] { EXPECT_FALSE(rm->isAnswerRankOpen()); });
    r.push_back([&] {
        rank.rankGroups.append(GroupAnswerRankInfo());
        rm->showAnswerRank(rank, kRect, &m_parent);
    });
    r.push_back([&] { EXPECT_TRUE(rm->isAnswerRankOpen()); });
    r.push_back([&] { rm->closeAnswerRank(); });
    r.push_back([&] { EXPECT_FALSE(rm->isAnswerRankOpen()); });

    // The exam manager: its windows kept hidden with their
    // hidden parent, each one there exactly until it is closed.
    CClassroomExamManager* e = CClassroomExamManager::instance();
    r.push_back([&] { e->showClassroomExam(ExamSettingInfo(), kRect, &m_parent); });
    r.push_back([&] { EXPECT_TRUE(e->classroomExam()); });
    r.push_back([&] {
        ExamRecordInfo records;
        records.records = {ExamRecord(), ExamRecord()};
        e->updateExamData(records);
    });
    r.push_back([&] { e->closeClassroomExam(); });
    r.push_back([&] { EXPECT_FALSE(e->classroomExam()); });
    r.push_back([&] { e->showExamCorrecting(BlankAnswerInfo(), kRect, &m_parent); });
    r.push_back([&] { EXPECT_TRUE(e->isExamCorrectingOpen()); });
    r.push_back([&] { e->closeExamCorrecting(); });
    r.push_back([&] { EXPECT_FALSE(e->isExamCorrectingOpen()); });
    r.push_back([&] { e->updateExamCorrecting(ExamCorrectInfo()); });
    r.push_back([&] { e->showCorrectingPanel(UserAnswerInfo(), kRect, &m_parent); });
    r.push_back([&] { EXPECT_TRUE(e->isCorrectingPanelOpen()); });
    r.push_back([&] { e->closeCorrectingPanel(); });
    r.push_back([&] { EXPECT_FALSE(e->isCorrectingPanelOpen()); });
    r.push_back([&] { e->closeExamSettingMenu(); });
    r.push_back([&] { EXPECT_FALSE(e->isExamSettingMenuOpen()); });

    // The class rank list: its state is read.
    CClassSortListWidget sort(&m_parent);
    r.push_back([&] { EXPECT_FALSE(sort.updateRankInfo(RankInfo(), 1)); });
    r.push_back([&] { sort.setRankPageState(2); });
    r.push_back([&] { EXPECT_EQ(sort.pageState(), 2); });
    r.push_back([&] { sort.resetTab(); });
    r.push_back([&] { EXPECT_EQ(sort.pageState(), 0); });  // before the lesson
    r.push_back([&] { sort.updateTheme(); });
    WidgetTest::expectEachShowsNoWindow(r);
}
