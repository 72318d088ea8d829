/*
 * Builds the PK data the suites feed to the widgets, reads the resulting widget trees back, and
 * runs the loopback service that head pictures come from. A test makes users, joins them with
 * info() and builds a page from that; showing(), headsIn() and areaIn() then find the parts to
 * check. The fixture's service lives in a static for a whole suite, while the API object is made
 * anew for each case. A head picture has to be registered with head() before the page that loads
 * it is built.
 */
#include "pktest.h"

#include "api/ktnetworkrequest.h"
#include "clientresources.h"
#include "ktvoapng.h"
#include "labelhead.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QPalette>
#include <QWidget>

// The client brings the "apng" reader in once; so does this program.
KTVO_IMPORT_APNG_PLUGIN()

namespace PkTest {

PkShowUser user(int coins, int thumbUps, const QString& name, const QString& avatarUrl) {
    return PkShowUser(coins, thumbUps, name, avatarUrl);
}

PkShowInfo info(bool group, const QList<PkShowUser>& left, const QList<PkShowUser>& right,
                qint64 begin, qint64 end) {
    PkShowInfo i;
    i.isGroupPk = group;
    i.beginTime = begin;
    i.endTime = end;
    // Set for 1 vs 1 as well; the group cards' tests look for these two names in the labels.
    i.leftGroupName = QStringLiteral("A组");
    i.rightGroupName = QStringLiteral("B组");
    i.leftUsers = left;
    i.rightUsers = right;
    return i;
}

QString moviePath() {
    return CKtVoCore::instance()->getDataPath() + QStringLiteral("/apng/pkmovie.apng");
}

QString installMovie() {
    const QString target = moviePath();
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite, so a file left by an earlier case has to go first.
    QFile::remove(target);
    QFile::copy(QStringLiteral(KTVO_QUIZ_MOVIE_DIR "/apng/pkmovie.apng"), target);
    return target;
}

std::unique_ptr<QWidget> whiteWindow(const QRect& geometry) {
    std::unique_ptr<QWidget> window = WidgetTest::window(geometry);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->show();
    return window;
}

bool near(const QColor& a, const QColor& b, int tolerance) {
    // Alpha is not compared.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QList<QWidget*> showing(QWidget* root, const QString& picture) {
    QList<QWidget*> found;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    // findChildren leaves out the root itself, and a page may carry the picture on its own sheet.
    all.prepend(root);
    for (QWidget* w : all)
        if (w->styleSheet().contains(picture)) found.append(w);
    return found;
}

QStringList labelTexts(QWidget* root) {
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>()) texts.append(label->text());
    return texts;
}

QList<CLabelHead*> headsIn(QWidget* root) {
    QList<CLabelHead*> heads;
    // Keeps the order of findChildren; the opening page's test takes the first head as the left
    // one.
    for (QLabel* label : root->findChildren<QLabel*>())
        if (auto* head = dynamic_cast<CLabelHead*>(label)) heads.append(head);
    return heads;
}

QRect areaIn(QWidget* root, QWidget* w) {
    // root must be an ancestor of w, as mapTo requires.
    return QRect(w->mapTo(root, QPoint(0, 0)), w->size());
}

KtVoTest::HttpService* Fixture::s_service = nullptr;
bool Fixture::s_started = false;

void Fixture::SetUpTestSuite() {
    s_service = new KtVoTest::HttpService(KtVoTest::HttpService::Mode::Https);
    // The result is kept rather than asserted, so that each case's SetUp can fail with the
    // service's own error text.
    s_started = s_service->start();
    // Head pictures are fetched over https only.
    if (s_started) s_service->trustCa();
}

void Fixture::TearDownTestSuite() {
    delete s_service;
    // The static is shared by the suites derived from this fixture. They run one after another, so
    // each finds it free for its own service.
    s_service = nullptr;
}

void Fixture::SetUp() {
    ASSERT_TRUE(s_started) << s_service->errorString().toStdString();
    ASSERT_TRUE(service().reset());
    KtVoClientResources::init();
    m_api = std::make_unique<CKtNetworkRequest>();
}

void Fixture::TearDown() {
    // TearDown also runs after a SetUp that failed early; resetting the empty pointer then does
    // nothing.
    m_api.reset();
    WidgetTest::flushEvents();
}

QString Fixture::head(const QString& path, const QColor& colour) {
    service().addRule(KtVoTest::HttpMatch().path(path),
                      KtVoTest::HttpReply(200)
                          .body(WidgetTest::pngBytes(colour, 8, 8))
                          .contentType(QStringLiteral("image/png")));
    return service().url(path);
}

QStringList Fixture::requestedPaths() {
    QStringList paths;
    // One entry a request, in the service's order and with repeats kept, so a comparison also
    // notices a picture fetched twice.
    for (const QJsonValue& v : service().requests())
        paths.append(v.toObject().value(QStringLiteral("path")).toString());
    return paths;
}

}  // namespace PkTest
