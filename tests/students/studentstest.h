#pragma once

// The seam of the student area's suites: the classroom fixture with the
// Chinese translation, a classroom window of a role laid out for a screen
// size, the video PK stage over it, and the records and frames the server
// and the media bridge would hand over.
#include "classroomtest.h"
#include "pktest.h"

#include "records/configrecords.h"
#include "records/grouprecords.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class CVSDispatcher;
class QWidget;

namespace StudentsTest {

using ClassroomTest::Role;

// Deferred deletes and posted events delivered.
void flush();

using PkTest::pkUser;
// A frame as the media bridge hands it over: one colour with a lighter band.
QImage frame(const QColor& colour, const QSize& size = QSize(320, 240));
// `w`'s rectangle in global coordinates.
QRect globalRect(const QWidget* w);
// A heap student record as the list owns it ("<id>-name"), and a group
// "第<seq>组" of such records.
KtUserInfo* newStudent(const QString& id, bool online, bool robot = false,
                       const QString& tutorId = QString());
StudentGroup studentGroup(int seq, const QList<KtUserInfo*>& users);
// Screenshots: the window with its child widgets as it paints them, the
// colour a shot of `window` shows at a point of `w` (in w's coordinates),
// and colours within a tolerance per channel.
QImage shotOfWindow(QWidget* window);
QColor shownAt(const QImage& shot, const QWidget* window, const QWidget* w, const QPoint& at);
bool nearColour(const QColor& a, const QColor& b, int tolerance);

class StudentsFixture : public ClassroomTest::ClassroomFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The own user's id for the role (the fixture's session).
    static QString selfId(Role role);
    // A classroom window of the role laid out for a screen of that size
    // (the window takes it whole), shown; not connected.
    CAulinMainWindow* classroom(Role role, const QSize& screen = QSize(1366, 768));
    // The PK stage of that type over the current window, as the PK manager
    // makes it; the fixture keeps it until the case ends or dropStage.
    CVSDispatcher* makeStage(int pkType);
    CVSDispatcher* stage() const { return m_stage.get(); }
    void dropStage();
    static const UIMessage& metrics();

private:
    std::unique_ptr<ClassroomTest::ChineseTexts> m_texts;
    std::unique_ptr<CVSDispatcher> m_stage;
    UIMessage m_savedUi;
};

}  // namespace StudentsTest
