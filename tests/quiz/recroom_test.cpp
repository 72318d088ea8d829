// The answer tool in a recorded-lesson room: no kind row, a start that stays
// in the room, and the recording second the manager keeps for the room.
#include "quiztest.h"

#include "aulinstudyroomwindow.h"
#include "canswermachinemanager.h"
#include "formanswerresult.h"
#include "formquestionsetting.h"
#include "formsinglequestion.h"
#include "increasedecreasebutton.h"
#include "ktmessagebox.h"
#include "session/ktvocore.h"
#include "switchbutton.h"
#include "uifeatures.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using namespace QuizTest;

namespace {

class QuizRecRoom : public QuizFixture {
protected:
    // The teacher's session turned into a recorded-lesson room, with the
    // room's window (the session's main window while it lives); with
    // `connected` a live classroom window keeps the session to the server
    // open beside it (and handles the hub's requests too).
    CAulinStudyRoomWindow* enterRoom(bool rec = true, bool connected = false) {
        if (connected) teacherWindow();
        setRoom(rec);
        m_room = std::make_unique<CAulinStudyRoomWindow>();
        m_room->show();
        return m_room.get();
    }
    static void setRoom(bool rec) {
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.courseMark = rec ? 4 : 2;
        course.grindingScenario = rec ? 4 : 0;
        ASSERT_EQ(CKtVoCore::instance()->isRECRoom(), rec);
    }
    void showSetting() {
        manager()->showQuestionSetting(QRect(m_room->mapToGlobal(QPoint(0, 0)), m_room->size()),
                                       QuestionCategory::SINGLE, m_room.get());
    }
    void showResult() {
        manager()->showAnswerResult(QRect(m_room->mapToGlobal(QPoint(0, 0)), m_room->size()),
                                    AnswerState::ANSWERING, m_room.get());
    }
    void TearDown() override {
        // The room goes before the fixture deletes every window left.
        m_room.reset();
        flush();
        QuizFixture::TearDown();
    }
    std::unique_ptr<CAulinStudyRoomWindow> m_room;
};

}  // namespace

TEST_F(QuizRecRoom, TheStartStaysInTheRoom) {
    CAulinStudyRoomWindow* room = enterRoom(true, true);
    showSetting();
    QPointer<FormQuestionSetting> form = setting();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->kindSwitch(), nullptr);
    EXPECT_EQ(form->stepper(), nullptr);
    EXPECT_TRUE(form->findChildren<CSwitchButton*>().isEmpty());
    EXPECT_TRUE(form->findChildren<CIncreaseDecreaseButton*>().isEmpty());
    // The compound page still comes when asked; setMode skips the missing row.
    manager()->showQuestionSetting(room->geometry(), QuestionCategory::COMPOUND, room);
    EXPECT_EQ(form->currentPage(), 1);
    manager()->showQuestionSetting(room->geometry(), QuestionCategory::SINGLE, room);

    markSingle(form->singlePage(), "A");
    const size_t mark = serverMark();
    // The room starts the answer at its recorded second, and the window
    // hands over as on a number.
    for (int i = 0; i < 37; ++i) room->onClockTick();
    Uifeatures* hub = Uifeatures::instance();
    QSignalSpy states(hub, &Uifeatures::sigUpdateAnswerState);
    QSignalSpy results(hub, &Uifeatures::sigShowAnswerResult);
    form->startButton()->click();
    EXPECT_EQ(CKtVoCore::instance()->m_currentQuestion.category, QStringLiteral("SINGLE"));
    EXPECT_EQ(CKtVoCore::instance()->m_currentQuestion.questions.size(), 1);
    pump(KtVoTest::scaledMs(200));
    EXPECT_TRUE(startRequests(mark).isEmpty());
    EXPECT_EQ(manager()->getRecAnswerStartTime(), 37);
    EXPECT_EQ(CKtVoCore::instance()->m_currentQuestion.questionSeq, 1);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(states.size(), 1);
    EXPECT_EQ(states.at(0).at(0).value<AnswerState>(), AnswerState::ANSWERING);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.at(0).at(1).value<AnswerState>(), AnswerState::ANSWERING);
}

TEST_F(QuizRecRoom, TheRecordingSecondAndTheResultWindow) {
    enterRoom();
    // No setting window: nothing is stored.
    manager()->startRecAnswer(12);
    EXPECT_EQ(manager()->getRecAnswerStartTime(), 0);
    showSetting();
    manager()->startRecAnswer(37);
    ASSERT_EQ(manager()->getRecAnswerStartTime(), 37);
    // The setting's start asked the hub for the result window: the room opened
    // it over itself.
    ASSERT_TRUE(manager()->answerResult());
    EXPECT_EQ(manager()->answerResult()->window()->parentWidget(), m_room.get());
    manager()->releaseAnswerResult();
    flush();
    // No result window: the second stays, nothing is asked.
    manager()->endRecAnswer();
    manager()->pauseRecAnswerTiming(true);
    manager()->setRecAnswerEnabled(false);
    EXPECT_EQ(manager()->getRecAnswerStartTime(), 37);
    EXPECT_TRUE(m_room->dotList().isEmpty());

    // The result window's end reaches the room by name; the rest is forwarded.
    showResult();
    QPointer<FormAnswerResult> result = manager()->answerResult();
    ASSERT_TRUE(result && result->timingTimer());
    for (int i = 0; i < 40; ++i) m_room->onClockTick();
    emit result->sigAnswerEnd();
    // The room made its answer mark, ended the answer and locked the tool.
    ASSERT_EQ(m_room->dotList().size(), 1);
    EXPECT_EQ(m_room->dotList().first().dotType, QStringLiteral("answer"));
    EXPECT_EQ(m_room->dotList().first().dotTime, 37);
    EXPECT_EQ(m_room->dotList().first().answerTime, 3);
    EXPECT_TRUE(m_room->dotLocked());
    EXPECT_EQ(result->timingTimer(), nullptr);
    EXPECT_FALSE(result->anotherButton()->isEnabled());
    // Shown again, the manager's own operations.
    CKtVoCore::instance()->m_currentQuestion.questionEnded = false;
    manager()->startRecAnswer(37);
    showResult();
    result = manager()->answerResult();
    ASSERT_TRUE(result && result->timingTimer());
    manager()->pauseRecAnswerTiming(true);
    EXPECT_FALSE(result->timingTimer()->isActive());
    manager()->pauseRecAnswerTiming(false);
    EXPECT_TRUE(result->timingTimer()->isActive());
    manager()->setRecAnswerEnabled(false);
    manager()->endRecAnswer();
    EXPECT_EQ(result->timingTimer(), nullptr);
    EXPECT_TRUE(CKtVoCore::instance()->m_currentQuestion.questionEnded);
    EXPECT_TRUE(result->anotherButton()->isVisibleTo(result));
    EXPECT_FALSE(result->anotherButton()->isEnabled());
    manager()->setRecAnswerEnabled(true);
    EXPECT_TRUE(result->anotherButton()->isEnabled());
    EXPECT_EQ(manager()->getRecAnswerStartTime(), 0);

    // Outside the room the room's operations do nothing. (The room closed the
    // setting when the answer started: it opens again.)
    showSetting();
    manager()->startRecAnswer(50);
    ASSERT_EQ(manager()->getRecAnswerStartTime(), 50);
    CKtVoCore::instance()->m_currentQuestion.questionEnded = false;
    manager()->showAnswerResult(QRect(m_room->mapToGlobal(QPoint(0, 0)), m_room->size()),
                                AnswerState::ANSWERING, m_room.get());
    ASSERT_TRUE(result->timingTimer());
    setRoom(false);
    manager()->startRecAnswer(60);
    manager()->pauseRecAnswerTiming(true);
    manager()->setRecAnswerEnabled(false);
    manager()->endRecAnswer();
    EXPECT_TRUE(result->timingTimer() && result->timingTimer()->isActive());
    EXPECT_TRUE(result->anotherButton()->isEnabled());
    EXPECT_FALSE(CKtVoCore::instance()->m_currentQuestion.questionEnded);
    EXPECT_EQ(manager()->getRecAnswerStartTime(), 50);

    // Clearing works in any room: the result goes, the setting closes.
    showSetting();
    QPointer<FormQuestionSetting> form = setting();
    ASSERT_TRUE(result && form);
    manager()->clearRecAnswer();
    EXPECT_EQ(manager()->getRecAnswerStartTime(), 0);
    EXPECT_EQ(manager()->answerResult(), nullptr);
    EXPECT_EQ(setting(), nullptr);
    flush();
    EXPECT_TRUE(result.isNull());
    EXPECT_TRUE(form.isNull());
}

TEST_F(QuizRecRoom, AConfirmedEndStaysInTheRoom) {
    enterRoom(true, true);
    // As the room's start leaves it: numbered 1, shown over the room.
    CurrentQuestionInfo& running = CKtVoCore::instance()->m_currentQuestion;
    running.category = QStringLiteral("SINGLE");
    running.questionSeq = 1;
    KtQuestion b;
    b.index = 1;
    b.options = {"A", "B", "C", "D"};
    b.normOptions = {"B"};
    running.questions = {b};
    showResult();
    FormAnswerResult* result = manager()->answerResult();
    ASSERT_TRUE(result && result->isVisible());
    QSignalSpy ended(result, &FormAnswerResult::sigAnswerEnd);
    const size_t mark = serverMark();
    result->endButton()->click();
    ASSERT_TRUE(result->confirmBox());
    result->confirmBox()->rightButton()->click();
    EXPECT_EQ(ended.size(), 1);
    // The room's answer mark holds the question's options and right answer.
    ASSERT_EQ(m_room->dotList().size(), 1);
    EXPECT_EQ(m_room->dotList().first().option, (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(m_room->dotList().first().answer, QStringList{"B"});
    EXPECT_EQ(m_room->dotList().first().dotMsg, QStringLiteral("singleChoice"));
    EXPECT_FALSE(result->endButton()->isEnabled());
    pump(KtVoTest::scaledMs(200));
    EXPECT_TRUE(requestArgs("end_question", mark).isEmpty());
}

TEST_F(QuizRecRoom, ALiveRoomConnectsNothingByName) {
    enterRoom(false);
    showSetting();
    showResult();
    emit setting()->sigStartAnswer();
    emit manager()->answerResult()->sigAnswerEnd();
    EXPECT_TRUE(m_room->dotList().isEmpty());
    // A live room's setting window has its kind row.
    EXPECT_NE(setting()->kindSwitch(), nullptr);
}
