#pragma once

#include <QString>
#include <QStringList>

// Where the client's uploads find object storage, read from the program's
// settings file ("config/setting_core.ini", group "object_storage"). The
// defaults name no real host, so nothing leaves the machine unless set.
struct ObjectStorageSettings {
    // Host (and optional ":port") that follows the region in an endpoint.
    QString publicDomain = defaultPublicDomain();
    // Host (and optional ":port") of the transfer-acceleration endpoint.
    QString accelerateEndpoint = defaultAccelerateEndpoint();
    // PEM file of certificates trusted beside the system store, for the
    // credential requests and the uploads; empty: the system store only.
    QString caFile;

    static QString defaultPublicDomain();
    static QString defaultAccelerateEndpoint();
    static QString publicDomainSetting();
    static QString accelerateEndpointSetting();
    static QString caFileSetting();

    // The settings of a settings file (empty: the program's own); a bad value
    // is logged and replaced by its default. A relative CA path is read from
    // the program folder (the settings file's folder's parent).
    static ObjectStorageSettings load(const QString& settingsFile = QString());

    // True when `host` is a host name with an optional port.
    static bool isHostAndPort(const QString& host);
    // True when `region` is one DNS label (lower case).
    static bool isRegion(const QString& region);

    // "https://<region>.<publicDomain>", or empty when the region is not one
    // DNS label.
    QString regionEndpoint(const QString& region) const;
    // "https://<accelerateEndpoint>".
    QString accelerateUrl() const;
    // The hosts of the uploaded objects' addresses ("https://<bucket>.<region
    // endpoint or accelerate endpoint>/<key>"): "*.<publicDomain>" and
    // "*.<accelerateEndpoint>".
    QStringList objectHosts() const;
};
