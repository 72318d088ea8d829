#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The test environments the tool can point the client at.
namespace KtVoSupportToolEnvironments {

// The fourteen "network_url" keys, in the order they are written and removed.
const QStringList& networkUrlKeys();

// One environment: its "app_config/environment" value and, in the order of
// networkUrlKeys(), each key with its endpoint.
struct Environment {
    QString name;          // text of the combo box item: "FAT", "UAT", "GRAY"
    QString settingValue;  // "fat", "uat", "gray"
    QList<QPair<QString, QString>> endpoints;
};

// The environment of a combo box item, or null for any other text (also "PRO").
const Environment* find(const QString& name);

}  // namespace KtVoSupportToolEnvironments
