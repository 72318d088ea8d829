/*
 * Fills the demo's templates for one running service. Both functions read a file under demo/ in
 * the source tree and replace its placeholders as plain text; one then parses the result into
 * reply rules, the other writes it below the program folder.
 */
#include "demoservice.h"

#include "ktvotest.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace DemoService {

namespace {
// An unreadable file gives the same empty bytes as an empty one.
QByteArray readDemoFile(const QString& name) {
    QFile f(KtVoTest::sourceDir() + QStringLiteral("/demo/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

QJsonArray rules(const QString& base) {
    QString text = QString::fromUtf8(readDemoFile(QStringLiteral("routes.json")));
    text.replace(QStringLiteral("{base}"), base);
    // Text that is no valid JSON ends here as an empty array, not as an error.
    QJsonArray all = QJsonDocument::fromJson(text.toUtf8()).object().value("rules").toArray();
    for (int i = 0; i < all.size(); ++i) {
        QJsonObject rule = all[i].toObject();
        QJsonObject reply = rule.value("reply").toObject();
        if (!reply.contains("body_file")) continue;
        // take() removes body_file while reading it, so the finished reply carries only body. Both
        // objects are copies and have to be put back.
        reply.insert("body", QString::fromUtf8(readDemoFile(reply.take("body_file").toString())));
        rule.insert("reply", reply);
        all[i] = rule;
    }
    return all;
}

bool writeSettings(const QString& programDir, const QString& base, int port, const QString& extra) {
    QString text = QString::fromUtf8(readDemoFile(QStringLiteral("setting_core.ini.in")));
    // The start-up tests run a teacher client on the home page, without a
    // classroom server of their own.
    text.replace(QStringLiteral("{base}"), base)
        .replace(QStringLiteral("{sio_port}"), QString::number(port))
        .replace(QStringLiteral("{role}"), QStringLiteral("TEACHER"))
        .replace(QStringLiteral("{home_query}"), QString());
    QDir().mkpath(programDir + QStringLiteral("/config"));
    QFile f(programDir + QStringLiteral("/config/setting_core.ini"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write((text + QLatin1Char('\n') + extra).toUtf8());
    return true;
}

}  // namespace DemoService
