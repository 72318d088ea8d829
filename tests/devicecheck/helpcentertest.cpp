/*
 * Sets up a shown classroom window with a help centre frame over it, and reads back what the pages
 * did. The session's main window points at the classroom, whose slot records each reply. Typed
 * text goes in through the editor, and requests come out of the fake service's record. The session
 * outlives a test, so its window pointer and patterns are reset at both ends.
 */
#include "helpcentertest.h"

#include "session/ktvocore.h"
#include "toastlabel.h"
#include "widgettest.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonObject>
#include <QTest>

namespace DeviceCheckTest {

void AssistReceiver::onSubmitQuestionInfoFinished(const KtVoCore::Request& request,
                                                  const KtVoCore::Response& response) {
    Q_UNUSED(request)
    replies << Reply{response.code(), response.message()};
}

void HelpCenterFixture::SetUp() {
    HelpFixture::SetUp();
    // The frame's pages start their pings at once; they answer at once.
    ping->reply(webHost(), QStringLiteral("time=20 ms"));
    ping->reply(serviceHost(), QStringLiteral("time=20 ms"));
    CKtVoCore::instance()->m_workOrderPatterns.clear();
    classroom = std::make_unique<AssistReceiver>();
    classroom->setGeometry(60, 50, 1100, 700);
    classroom->show();
    CKtVoCore::instance()->m_mainWindow = classroom.get();
}

void HelpCenterFixture::TearDown() {
    // The frame goes first, while its parent window and the session's pointer to it are still
    // valid.
    delete frame;
    WidgetTest::flushEvents();
    CKtVoCore::instance()->m_mainWindow = nullptr;
    CKtVoCore::instance()->m_workOrderPatterns.clear();
    classroom.reset();
    WidgetTest::flushEvents();
    HelpFixture::TearDown();
}

FormHelpCenter* HelpCenterFixture::openFrame() {
    // Clears the old frame, so pages taken from it are gone; deleting null on the first call does
    // nothing.
    delete frame;
    frame = new FormHelpCenter(classroom.get());
    frame->show();
    return frame;
}

void HelpCenterFixture::dropClassroom() {
    CKtVoCore::instance()->m_mainWindow = nullptr;
}

QStringList HelpCenterFixture::toasts(QWidget* window) {
    QStringList texts;
    // CToastLabel has no meta-object of its own: every label would match.
    for (QLabel* label : window->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        auto* toast = dynamic_cast<CToastLabel*>(label);
        if (toast && toast->isVisible()) texts << toast->text();
    }
    return texts;
}

void HelpCenterFixture::typeDescription(FormOnlineHelp& page, const QString& text) {
    CCommonTextEdit* editor = OnlineAccess::editor(page);
    editor->clear();
    editor->setFocus();
    // Pasted rather than set, so the text takes the way of user input and meets the editor's
    // length limit.
    QApplication::clipboard()->setText(text);
    editor->paste();
}

QJsonArray HelpCenterFixture::assistRequests() {
    QJsonArray found;
    for (const QJsonValue& r : service.requests())
        if (r.toObject().value("path").toString() == assistPath()) found << r;
    return found;
}

}  // namespace DeviceCheckTest
