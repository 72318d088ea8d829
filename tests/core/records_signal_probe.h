#pragma once

#include "records/devicerecords.h"
#include "records/examrecords.h"
#include "records/quizrecords.h"

#include <QObject>

// Signals shaped like the ones the quiz, exam and work-order windows use to
// hand records across threads.
class RecordSignalProbe : public QObject {
    Q_OBJECT

signals:
    void sigUpdateAnswerStatistics(QuestionStatistics statistics);
    void sigSetWorkOrderChatVisible(bool visible, WorkOrderChatInfo info);
    void sigShowCompetitiveAnswer(bool visible, CompetitiveAnswerInfo* info);
    void sigShowClassroomExamSetting(bool visible, ExamSettingInfo* info);
};
