#include "handlerstest.h"

#include "ccompetitiveanswermanager.h"
#include "formcompetitiveanswer.h"

#include "canswermachinemanager.h"
#include "canswerpanel.h"
#include "clientresources.h"
#include "cpanelbar.h"
#include "cpublishpanel.h"
#include "formanswerresult.h"
#include "formquestionsetting.h"
#include "globalmessagetipmanage.h"
#include "messagetip.h"
#include "toastmessage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>

namespace ClassroomTest {

void HandlerFixture::SetUp() {
    ClassroomFixture::SetUp();
    KtVoClientResources::init();
    m_zhLoaded = m_zh.load(QStringLiteral(":/res/language/zh.qm"));
    if (m_zhLoaded) QCoreApplication::installTranslator(&m_zh);
    clearCalls();
}

void HandlerFixture::TearDown() {
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    ClassroomFixture::TearDown();
    m_log.reset();
    if (m_zhLoaded) QCoreApplication::removeTranslator(&m_zh);
}

void HandlerFixture::clearCalls() {
    if (window())
        if (CMessageTip* tip = CGlobalMessageTipManage::instance()->messageTip(window(),
                                                                           CMessageTip::INFO))
            tip->hide();
    m_log.reset();
    m_log = std::make_unique<KtVoTest::LogCapture>();
}

QStringList HandlerFixture::calls(const char* member) const {
    const QString head = QStringLiteral("CAulinMainWindow::%1(").arg(QLatin1String(member));
    QStringList out;
    for (const QString& line : m_log->lines())
        if (line.startsWith(head)) out.append(line.mid(head.size()).chopped(1));
    return out;
}

QString HandlerFixture::tipText() const {
    CMessageTip* tip = window() ? window()->messageTip() : nullptr;
    return tip && tip->isVisible() && tip->textLabel() ? tip->textLabel()->text() : QString();
}

QString HandlerFixture::centerTipText() const {
    CMessageTip* tip =
        window() ? CGlobalMessageTipManage::instance()->messageTip(window(), CMessageTip::INFO)
                 : nullptr;
    return tip && tip->isVisible() && tip->textLabel() ? tip->textLabel()->text() : QString();
}

QStringList HandlerFixture::answerWindows() const {
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    const std::pair<const char*, QWidget*> all[] = {{"setting", answers->questionSetting()},
                                                    {"result", answers->answerResult()},
                                                    {"panel", answers->answerPanel()},
                                                    {"published", answers->publishPanel()},
                                                    {"bar", answers->panelBar()}};
    QStringList out;
    for (const auto& [name, w] : all) {
        if (!w) continue;
        EXPECT_EQ(w->parent(), window()) << name;
        out << QString::fromLatin1(name);
    }
    return out;
}

void HandlerFixture::dropToasts() {
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<CToastMessage*>(w)) w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString HandlerFixture::competitiveWindow() const {
    CCompetitiveAnswerManager::Window* w = CCompetitiveAnswerManager::instance()->window();
    if (!w) return QStringLiteral("none");
    EXPECT_EQ(w->parent(), window());
    return QString::number(static_cast<int>(w->competeStatus()));
}

}  // namespace ClassroomTest
