#pragma once

// What the red-packet suites share: the dialog over a classroom window, the
// server's scripted answers to the red-packet requests, answers raised as
// the signalling library raises them, and the hub's payloads counted as it
// frees them.
#include "toolstest.h"

#include "credpacketsdialog.h"
#include "records/rankrecords.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <utility>

class QLabel;
class QPushButton;

class QSignalSpy;

namespace ToolsTest {

// A refused send: the server's description and the text the windows show.
struct Refusal {
    const char* description;
    const char* shown;
};
// The refusals every red-packet window knows, and one it does not.
extern const Refusal kRefusals[4];

// The "RED_PACKET" chat messages announced on the facade while it lives.
struct ChatSpy {
    ChatSpy();
    ~ChatSpy();
    QList<QJsonObject> redPackets() const;
    std::unique_ptr<QSignalSpy> spy;
};

class RedPacketsFixture : public ToolsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A dialog as the tool panel makes it: over the classroom window, shown.
    CRedPacketsDialog* openDialog();
    // The answer the server gives to every `event` from now on.
    void answer(const char* event, const QJsonArray& args, int delayMs = 0);
    // [{"success": true, "data": data}] and [{"success": false, "desc": desc}].
    static QJsonArray ok(const QJsonValue& data);
    static QJsonArray refused(const QString& description);
    // "data" of the subject answer: one array of `count` ids per subject.
    static QJsonObject subjectData(const QList<std::pair<const char*, int>>& subjects);
    // The state and subject answers of a lesson: sends left, per-student maximum.
    void answerOpening(int sendsLeft, int maximum,
                       const QList<std::pair<const char*, int>>& subjects = {{"WHOLE", 30}});
    // Waits until the hub passed on `n` answers of `code` in all.
    bool heard(SignalEventType code, int n = 1);
    int heardCount(SignalEventType code) const;
    // Raises an answer on the facade as the signalling library does.
    static void raise(SignalEventType code, const QString& text, int value, void* payload = nullptr);
    // Payloads the hub freed, by code.
    int hubFreed(SignalEventType code) const;

    // Payloads as the signalling library makes them: subjects with their
    // counts; `n` lucky packets from seq `firstSeq`, a minute apart from
    // `ts`; a page of `rows` receivers ("学生1", ...) grabbed a minute apart.
    static QList<RedPacketsSubject>* newSubjects(const QList<std::pair<const char*, int>>& subjects);
    static QList<RedPacketsInfo>* newPackets(int n, qint64 ts, qint64 firstSeq = 100);
    static RedPacketResultsPage* newPage(int pageNum, int totalPage, int rows, qint64 ts);

    // The subject list and the state, raised.
    static void raiseOpening(int sendsLeft, int maximum,
                             const QList<std::pair<const char*, int>>& subjects);

    // Children of the dialog by object name.
    template <class T>
    static T* child(QObject* root, const char* name) {
        return root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    static QString labelText(QObject* root, const char* name);

    QPointer<CRedPacketsDialog> m_dialog;
    QObject m_context;
    std::map<int, int> m_heard;
    std::map<int, int> m_hubFreed;
};

}  // namespace ToolsTest
