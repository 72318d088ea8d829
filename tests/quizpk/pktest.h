#pragma once

#include "api/ktnetworkrequest.h"
#include "httpservice.h"
#include "pkshowinfo.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class CLabelHead;

// Helpers of the video PK's visuals suites.
namespace PkTest {

PkShowUser user(int coins, int thumbUps, const QString& name = QStringLiteral("u"),
                const QString& avatarUrl = QString());
PkShowInfo info(bool group, const QList<PkShowUser>& left, const QList<PkShowUser>& right,
                qint64 begin = 0, qint64 end = 0);

// The opening animation the build drew, copied into the session's data folder.
QString installMovie();
QString moviePath();

// A shown white window for the pages to lie on. White through its palette,
// not a style sheet: a sheet would reach the pages' own widgets.
std::unique_ptr<QWidget> whiteWindow(const QRect& geometry);

// Every channel within tolerance.
bool near(const QColor& a, const QColor& b, int tolerance = 40);

// The widgets below root (root included) whose style sheet names the picture.
QList<QWidget*> showing(QWidget* root, const QString& picture);
// The texts of every label below root.
QStringList labelTexts(QWidget* root);
// The head labels below root (two QObject bases: no findChildren of their own).
QList<CLabelHead*> headsIn(QWidget* root);
// The widget's geometry in root's coordinates.
QRect areaIn(QWidget* root, QWidget* w);

// Colours the pictures are drawn in (client/quiz/resources/pictures.list).
const QColor kBlue(0x2F, 0x80, 0xFF);
const QColor kRed(0xFF, 0x46, 0x50);
const QColor kLightning(0xFF, 0xD4, 0x00);
const QColor kGold(0xFF, 0xC4, 0x00);
const QColor kSilver(0xC7, 0xCE, 0xD6);
const QColor kComeOn(0x9E, 0xA7, 0xB3);
const QColor kDraw(0x4C, 0xC3, 0x8A);
const QColor kVersus(0xFF, 0x8A, 0x00);

// The compiled-in pictures, the loopback HTTPS service (one a suite, reset
// before each case) and a fresh service API object (its head cache) a case.
class Fixture : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    static KtVoTest::HttpService& service() { return *s_service; }
    // Serves a one-colour head picture at path; returns its URL.
    QString head(const QString& path, const QColor& colour);
    // Paths of the requests the service has seen.
    QStringList requestedPaths();

    std::unique_ptr<CKtNetworkRequest> m_api;

private:
    static KtVoTest::HttpService* s_service;
    static bool s_started;
};

}  // namespace PkTest
