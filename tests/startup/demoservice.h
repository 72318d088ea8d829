#pragma once

#include <QJsonArray>
#include <QString>

// The local demo's service routes and program settings (demo/), for the
// programs that run the client against the loopback service.
namespace DemoService {

// The rules of demo/routes.json with `base` filled in and their pages read.
QJsonArray rules(const QString& base);
// Writes demo/setting_core.ini.in, filled in for the service, and `extra`
// to "<programDir>/config/setting_core.ini"; false when it cannot.
bool writeSettings(const QString& programDir, const QString& base, int port,
                   const QString& extra = QString());

}  // namespace DemoService
