#pragma once

// The seam of the answer chart's and the result lists' suites: the session
// as a teacher, a student or an AI-lesson tutor, the Chinese texts, rows and
// pages as the server sends them, and pixel counts of a widget's grab().
#include "quiztest.h"

#include "records/quizrecords.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace QuizTest {

enum class Viewer { Teacher, Student, AiTutor };

// One student row: online, off stage, no voice, 30 s, one answer, 50 %.
StudentAnswerDetail student(const QString& userId, const QString& name = QString());
QuestionResultPage resultPage(int current, int total, const QList<StudentAnswerDetail>& rows);
// A question A-D with these correct options.
KtQuestion question(const QStringList& normOptions);

// Pixels of the widget's grab() (in `area` of it, all of it by default)
// within `tolerance` of `colour`.
int pixelsOf(QWidget* w, const QColor& colour, int tolerance = 24, const QRect& area = QRect());

const QColor kGreen(68, 210, 125);
const QColor kBlue(79, 121, 219);
const QColor kGrey(153, 153, 153);
const QColor kRed(239, 76, 79);
const QColor kChart(69, 69, 69);

class ResultViewsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Who the local user is (a teacher of a small lesson by default).
    static void setViewer(Viewer viewer);
    // The hub's list of classroom users, as the classroom keeps it.
    static void setHubState(const QString& userId, bool onStage, bool onMic);

private:
    std::unique_ptr<ChineseTexts> m_texts;
};

}  // namespace QuizTest
