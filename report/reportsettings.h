#pragma once

#include <QString>

// What the uploader reads from the program settings file
// ("config/setting_core.ini" beside the program) besides the scramble key.
struct ReportSettings {
    // Host (and optional ":port") that follows the region in the storage endpoint.
    QString storageDomain = defaultStorageDomain();
    // PEM file of certificates trusted beside the system store, for the
    // credential request and the storage uploads; empty: the system store only.
    QString caFile;

    static QString defaultStorageDomain();
    static QString storageDomainSetting();
    static QString caFileSetting();

    // The settings file of a program folder.
    static QString settingsFile(const QString& programDir);
    // The settings of a program folder (empty: this program's own folder); a bad
    // value is logged and replaced by its default.
    static ReportSettings load(const QString& programDir = QString());

    // True when `domain` is a host name with an optional port.
    static bool isValidStorageDomain(const QString& domain);
};
