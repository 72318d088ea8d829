#pragma once

// What the tool suites share: a classroom window over the scripted npm
// Socket.IO server (ClassroomFixture) with the Chinese texts on, and readers of
// what the server received since a mark.
#include "classroomtest.h"
#include "logcapture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTranslator>

#include <string>

class QPushButton;
class QWidget;

namespace ToolsTest {

// One event the server received: its name and first argument.
struct Sent {
    QString name;
    QJsonObject body;
};

class ToolsFixture : public ClassroomTest::ClassroomFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A teacher (or other role) in a small lesson, connected to the server.
    CAulinMainWindow* connectedWindow(ClassroomTest::Role role = ClassroomTest::Role::Teacher,
                                      ClassroomTest::Lesson lesson = ClassroomTest::Lesson::Small);
    // Every event the server received from `mark` on whose name starts with
    // `prefix`, up to a marker request sent now: whatever the client sent
    // before the marker is in, so "nothing" is an answer too.
    QList<Sent> sentSince(size_t mark, const QString& prefix);

    // The child of `root` with that object name.
    static QPushButton* button(QWidget* root, const char* name);

    std::unique_ptr<KtVoTest::LogCapture> m_log;

private:
    QTranslator m_zh;
    bool m_zhLoaded = false;
};

}  // namespace ToolsTest
