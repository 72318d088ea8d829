/*
 * Puts the shared session into a known state around each result-view test and builds the plain
 * records those tests feed to the widgets. Set-up loads the client resources, then the Chinese
 * texts, then makes the local user a teacher with nobody on the table. Tear-down flushes first,
 * restores that same teacher and empty table, and releases the texts last. The viewer lives in the
 * CKtVoCore instance, so a switch made inside a test holds until the next one.
 */
#include "resultviewstest.h"

#include "clientresources.h"
#include "session/ktvocore.h"
#include "uifeatures.h"
#include "widgettest.h"

#include <QWidget>

namespace QuizTest {

StudentAnswerDetail student(const QString& userId, const QString& name) {
    StudentAnswerDetail d;
    d.online = true;
    d.answer.userId = userId;
    d.answer.username = name.isEmpty() ? QStringLiteral("name-") + userId : name;
    d.answer.duration = 30;
    d.answer.submitQuestionCount = 1;
    d.answer.individualCorrectRate = 50;
    return d;
}

QuestionResultPage resultPage(int current, int total, const QList<StudentAnswerDetail>& rows) {
    QuestionResultPage page;
    page.currPageNum = current;
    page.totalPage = total;
    page.studentResults = rows;
    return page;
}

KtQuestion question(const QStringList& normOptions) {
    KtQuestion q;
    q.index = 1;
    // None or one correct option gives the single-choice type, two or more the multiple-choice
    // one: {"B"} is single, {"A", "C"} is multiple.
    q.type = normOptions.size() < 2 ? QStringLiteral("SINGLE_CHOICE_QUESTION")
                                    : QStringLiteral("MULTIPLE_CHOICE_QUESTION");
    q.options = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                 QStringLiteral("D")};
    q.normOptions = normOptions;
    return q;
}

int pixelsOf(QWidget* w, const QColor& colour, int tolerance, const QRect& area) {
    const QImage image = w->grab().toImage();
    return WidgetTest::pixelsNear(image, area.isNull() ? image.rect() : area, colour, tolerance);
}

void ResultViewsFixture::SetUp() {
    KtVoClientResources::init();
    m_texts = std::make_unique<ChineseTexts>();
    ASSERT_TRUE(m_texts->loaded());
    setViewer(Viewer::Teacher);
    CKtVoCore::instance()->m_courseInfo.onTableUsers.clear();
}

void ResultViewsFixture::TearDown() {
    flush();
    setViewer(Viewer::Teacher);
    CKtVoCore::instance()->m_courseInfo.onTableUsers.clear();
    m_texts.reset();
}

void ResultViewsFixture::setViewer(Viewer viewer) {
    CKtVoCore* core = CKtVoCore::instance();
    const char* role = viewer == Viewer::Student   ? "STUDENT"
                       : viewer == Viewer::AiTutor ? "TUTOR"
                                                   : "TEACHER";
    // An AI tutor keeps the login role TEACHER; selfUser.role, playType 1 and courseMark 0 set it
    // apart from the teacher.
    core->m_loginInfo.role =
        viewer == Viewer::Student ? QStringLiteral("STUDENT") : QStringLiteral("TEACHER");
    core->m_loginInfo.selfUser.role = QLatin1String(role);
    core->m_courseInfo.playType = viewer == Viewer::AiTutor ? 1 : 0;
    core->m_courseInfo.courseMark = viewer == Viewer::AiTutor ? 0 : 2;
    core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
}

void ResultViewsFixture::setHubState(const QString& userId, bool onStage, bool onMic) {
    Uifeatures::instance()->updateUserMediaState(userId, onStage, onMic);
}

}  // namespace QuizTest
