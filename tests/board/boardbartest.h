#pragma once

// The board tool bar's suites: the teacher's classroom window over the
// scripted Socket.IO server (ClassroomTest, Chinese texts on, the room
// managers fresh), its bar shown, the session's courseware set by each case, and the
// messages the bar sends.
#include "cpalettewidget.h"
#include "handlertest.h"
#include "records/coursewarerecords.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QSignalSpy;

namespace BoardBarTest {

// A document of the lesson: kind 0 slides, 1 PDF.
CourseWareForTeacher document(const char* hash, const char* name, int kind, int page, int total,
                              bool open = false, qint64 openTime = 0);
CourseWareVideo media(int id, const char* fileName, int status, const char* rawJson = "{\"v\":1}");

// One message the bar sent: its event name and body.
struct Sent {
    QString event;
    QString body;
    QJsonObject json() const;
};

class BarFixture : public ClassroomTest::RoomHandlerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of that role with its bar shown; with `connect` the server
    // hears its requests.
    CPaletteWidget* openBar(ClassroomTest::Role role = ClassroomTest::Role::Teacher,
                            bool connect = false);
    CPaletteWidget* bar() const;

    // What the bar sent since the last take, oldest first.
    QList<Sent> takePalette();
    QList<Sent> takeCourse();
    // Queued deliveries of the loop.
    static void deliver();

    // The board commands the server got since `mark`, compact JSON.
    std::vector<std::string> commandsSince(size_t mark) const { return boardCommands(mark); }
    // Waits (bounded) until the server has `count` board commands since `mark`.
    bool waitCommands(size_t mark, size_t count);

    std::unique_ptr<QSignalSpy> m_palette;
    std::unique_ptr<QSignalSpy> m_course;
};

}  // namespace BoardBarTest
