#pragma once

// What the suites of the help centre's frame and its online help page share:
// the help pages' fixture, a classroom window that records the assistance
// replies, the frame as the classroom's help button makes it, the pages'
// insides and the toasts shown.
#include "helptest.h"

#include "commontextedit.h"
#include "formhelpcenter.h"
#include "formonlinehelp.h"
#include "net/request.h"
#include "net/response.h"

#include <QButtonGroup>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStringList>
#include <QWidget>

#include <memory>

struct OnlineHelpTestAccess {
    using P = FormOnlineHelp;
    static CCommonTextEdit* editor(const P& p) { return p.m_questionEdit; }
    static QPushButton* submit(const P& p) { return p.m_submitButton; }
    static QButtonGroup* types(const P& p) { return p.m_typeGroup; }
    static int questionType(const P& p) { return p.m_questionType; }
    static QList<PatternData> patterns(const P& p) { return p.m_patterns; }
    static bool isMostlyChinese(const QString& text) { return P::isMostlyChinese(text); }
};

struct HelpCenterTestAccess {
    using F = FormHelpCenter;
    static QWidget* current(const F& f) { return f.m_stackedLayout->currentWidget(); }
    static FormDeviceInfo* deviceInfo(const F& f) { return f.m_deviceInfoPage; }
    static FormCommonQuestion* commonQuestion(const F& f) { return f.m_commonQuestionPage; }
    static FormOnlineHelp* onlineHelp(const F& f) { return f.m_onlineHelpPage; }
};

namespace DeviceCheckTest {

using OnlineAccess = OnlineHelpTestAccess;
using FrameAccess = HelpCenterTestAccess;

// Stands where the classroom window does: the receiver of the assistance reply.
class AssistReceiver : public QWidget {
    Q_OBJECT

public:
    struct Reply {
        int code = 0;
        QString message;
    };
    QList<Reply> replies;

public slots:
    void onSubmitQuestionInfoFinished(const KtVoCore::Request& request,
                                      const KtVoCore::Response& response);
};

class HelpCenterFixture : public HelpFixture {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    static QString assistPath() {
        return QStringLiteral("/vo-api/vo-device/workOrder/applyAssist");
    }
    // The frame over the classroom window, shown; deleted at the case's end.
    FormHelpCenter* openFrame();
    // Without a classroom window (null: gone).
    void dropClassroom();
    // The toasts shown over a widget, newest last.
    static QStringList toasts(QWidget* window);
    // Types a description into the page's editor as a person pastes it.
    static void typeDescription(FormOnlineHelp& page, const QString& text);
    // The assistance applications the service has seen.
    QJsonArray assistRequests();

    std::unique_ptr<AssistReceiver> classroom;
    QPointer<FormHelpCenter> frame;
};

}  // namespace DeviceCheckTest
