#include <gtest/gtest.h>

#include "records_signal_probe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <memory>

// Records emitted on a worker thread reach a receiver on the main thread
// through queued connections, without anyone registering them by hand.
TEST(RecordSignals, RecordsCrossThreadsThroughQueuedConnections) {
    RecordSignalProbe probe;
    QObject receiver;

    QuestionStatistics gotStatistics;
    WorkOrderChatInfo gotChat;
    CompetitiveAnswerInfo* gotCompetitive = nullptr;
    ExamSettingInfo* gotSetting = nullptr;
    int received = 0;

    QObject::connect(
        &probe, &RecordSignalProbe::sigUpdateAnswerStatistics, &receiver,
        [&](QuestionStatistics s) {
            gotStatistics = s;
            ++received;
        },
        Qt::QueuedConnection);
    QObject::connect(
        &probe, &RecordSignalProbe::sigSetWorkOrderChatVisible, &receiver,
        [&](bool, WorkOrderChatInfo info) {
            gotChat = info;
            ++received;
        },
        Qt::QueuedConnection);
    QObject::connect(
        &probe, &RecordSignalProbe::sigShowCompetitiveAnswer, &receiver,
        [&](bool, CompetitiveAnswerInfo* info) {
            gotCompetitive = info;
            ++received;
        },
        Qt::QueuedConnection);
    // The exam setting goes through a string-based queued relay first, the
    // form that needs the pointer type known by name.
    RecordSignalProbe relay;
    QObject::connect(&probe, SIGNAL(sigShowClassroomExamSetting(bool, ExamSettingInfo*)), &relay,
                     SIGNAL(sigShowClassroomExamSetting(bool, ExamSettingInfo*)),
                     Qt::QueuedConnection);
    QObject::connect(
        &relay, &RecordSignalProbe::sigShowClassroomExamSetting, &receiver,
        [&](bool, ExamSettingInfo* info) {
            gotSetting = info;
            ++received;
        },
        Qt::DirectConnection);

    auto competitive = std::make_unique<CompetitiveAnswerInfo>();
    competitive->userId = "winner";
    auto setting = std::make_unique<ExamSettingInfo>();
    setting->examTypes = {ExamType()};

    std::unique_ptr<QThread> worker(QThread::create([&] {
        QuestionStatistics s;
        s.averCorrectRate = 70;
        s.questionStatResults = {QuestionStatisticsResult()};
        emit probe.sigUpdateAnswerStatistics(s);
        WorkOrderChatInfo chat;
        chat.ticketId = 12;
        chat.groupId = "g";
        emit probe.sigSetWorkOrderChatVisible(true, chat);
        emit probe.sigShowCompetitiveAnswer(true, competitive.get());
        emit probe.sigShowClassroomExamSetting(true, setting.get());
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));

    QDeadlineTimer deadline(5000);
    while (received < 4 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    ASSERT_EQ(received, 4);
    EXPECT_EQ(gotStatistics.averCorrectRate, 70);
    EXPECT_EQ(gotStatistics.questionStatResults.size(), 1);
    EXPECT_EQ(gotChat.ticketId, 12);
    EXPECT_EQ(gotChat.groupId, "g");
    EXPECT_EQ(gotCompetitive, competitive.get());
    EXPECT_EQ(gotSetting, setting.get());
}
