#include "toolstest.h"

#include "clientresources.h"
#include "core/csocketcontrol.h"
#include "sioevents.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QWidget>

namespace ToolsTest {

void ToolsFixture::SetUp() {
    ClassroomFixture::SetUp();
    KtVoClientResources::init();
    m_zhLoaded = m_zh.load(QStringLiteral(":/res/language/zh.qm"));
    EXPECT_TRUE(m_zhLoaded);
    if (m_zhLoaded) QCoreApplication::installTranslator(&m_zh);
    m_log = std::make_unique<KtVoTest::LogCapture>();
}

void ToolsFixture::TearDown() {
    ClassroomFixture::TearDown();
    m_log.reset();
    if (m_zhLoaded) QCoreApplication::removeTranslator(&m_zh);
}

CAulinMainWindow* ToolsFixture::connectedWindow(ClassroomTest::Role role,
                                                ClassroomTest::Lesson lesson) {
    CAulinMainWindow* w = makeWindow(role, lesson, true, true);
    w->show();
    return w;
}

QList<Sent> ToolsFixture::sentSince(size_t mark, const QString& prefix) {
    // The marker goes out after everything the client sent before it.
    const size_t marker = serverMark();
    CSocketControl::instance()->handsUp();
    EXPECT_TRUE(waitServerEvent("hands_up", marker));
    QList<Sent> out;
    for (const KtVoTest::SioEvent& e : KtVoTest::sioEvents(syncedRecords(), mark)) {
        const QJsonArray a = e.array();
        const QString name = a.at(0).toString();
        if (name == QLatin1String("hands_up")) break;
        if (name.startsWith(prefix)) out.append({name, a.at(1).toObject()});
    }
    return out;
}

QPushButton* ToolsFixture::button(QWidget* root, const char* name) {
    return root ? root->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
}

}  // namespace ToolsTest
