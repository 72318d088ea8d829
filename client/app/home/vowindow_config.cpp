// Configuration after a login and the checks before a lesson opens: the
// user's custom configuration, the skin check, the recorder settings and the
// device-check decision.
#include "cskinpeelerwidget.h"
#include "devicecheckforms.h"
#include "ktmessagebox.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "net/request.h"
#include "net/response.h"
#include "session/ktvocore.h"
#include "session/makefolder.h"
#include "vowindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSettings>

namespace {

// base + "/" + relative, or empty when the path could leave the base folder.
QString targetInside(const QString& base, const QString& relative) {
    // Empty paths and paths that start at a root are refused before any joining. The two slash
    // tests are separate because what counts as absolute differs between platforms, and a leading
    // slash of either kind is unwanted on each of them.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.startsWith('/') ||
        relative.startsWith('\\')) {
        return QString();
    }
    // Backslashes count as separators here, so "logs\..\x.ini" splits into "logs", ".." and
    // "x.ini" and is refused. Only a whole ".." part matches: "a..b.ini" is an ordinary name and
    // passes.
    const QStringList parts = QString(relative).replace('\\', '/').split('/');
    if (parts.contains(QStringLiteral(".."))) return QString();
    const QString cleanBase = QDir::cleanPath(QDir(base).absolutePath());
    const QString target = QDir::cleanPath(cleanBase + "/" + relative);
    // The slash after the base matters: with the base "/a/conf", a bare prefix test would also
    // accept "/a/config2/x.ini". It also refuses a relative path such as ".", which cleans to the
    // base folder itself and names no file.
    if (!target.startsWith(cleanBase + "/")) return QString();
    return target;
}

// One recorder setting: its full "group/name" key and the value to write when the file has none
// yet.
struct RecorderKey {
    const char* key;
    QVariant value;
};

}  // namespace

// Works only as a slot, because the reply comes from sender(). A direct call, or a sender of
// another type, finds no reply and goes on as a failed request. Each path ends in
// applyCustomConfig, so the local override is applied even when the request fails.
void CVoWindow::onGetOSSUserCustomConfigFinished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    bool ok = false;
    QByteArray body;
    if (reply) {
        if (reply->error() == QNetworkReply::NoError) {
            ok = true;
            body = reply->readAll();
            qInfo().noquote() << "onGetOSSUserCustomConfigFinished:" << KtVoCore::logExcerpt(body);
        } else {
            qWarning() << "onGetOSSUserCustomConfigFinished: request failed:"
                       << reply->errorString();
        }
        // The reply may still be emitting the signal that led here, so it is deleted from the
        // event loop and not at once.
        reply->deleteLater();
    }
    applyCustomConfig(ok, body);
}

// Applies the server's entries first and the local "server_config" group second. The order decides
// who wins: if an entry sets a key to 5 and the local group holds 7, the configuration ends with
// 7. With ok false the body is not looked at.
void CVoWindow::applyCustomConfig(bool ok, const QByteArray& body) {
    if (ok) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error == QJsonParseError::NoError && doc.isObject() &&
            doc.object().value("configs").isArray()) {
            // Entries apply in array order, so a later one overwrites the same key of an earlier
            // one. Items that are not objects are skipped without stopping the rest.
            for (const QJsonValue& entry : doc.object().value("configs").toArray())
                if (entry.isObject()) applyConfigEntry(entry.toObject());
        } else {
            qWarning() << "custom configuration: no \"configs\" array in the reply";
        }
    }
    // The user's own override always has the last word.
    ServerAppConfig& server = CKtVoCore::instance()->m_appConfig.serverConfig;
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("server_config"));
    // Inside the group, allKeys returns names without the "server_config/" prefix, which makes
    // them usable as property names directly.
    for (const QString& key : settings.allKeys())
        server.setProperty(key.toLatin1().constData(), settings.value(key));
    settings.endGroup();
}

// Applies one entry of the reply. basePath chooses the destination: a file below one of two
// configuration folders, or the server configuration in memory. Another basePath is ignored
// silently, and so is an entry without "data", even when its writeType is DELETE.
void CVoWindow::applyConfigEntry(const QJsonObject& entry) {
    if (!entry.contains("data")) return;
    const QString basePath = entry.value("basePath").toString();
    const QString filePath = entry.value("filePath").toString();
    const QString writeType = entry.value("writeType").toString();
    const QJsonValue data = entry.value("data");
    CKtVoCore* core = CKtVoCore::instance();

    if (basePath == QLatin1String("LOCAL_CONFIG_PATH") ||
        basePath == QLatin1String("EXE_CONFIG_PATH")) {
        const QString base = basePath == QLatin1String("LOCAL_CONFIG_PATH")
                                 ? core->getUserConfigDir()
                                 : core->getExeConfigDir();
        const QString target = targetInside(base, filePath);
        if (target.isEmpty()) {
            qWarning() << "custom configuration: refused file path" << filePath;
            return;
        }
        // Removal comes before the write and does not end the entry: object or string data then
        // goes into a new file instead of being merged or appended. To delete only, an entry sends
        // data of another type, such as null.
        if (writeType == QLatin1String("DELETE")) QFile::remove(target);
        if (data.isObject()) {
            // The folder has to exist before QSettings writes into it. Its access follows the
            // base: Program for the exe configuration folder, Owner for the user's.
            KtVoCore::makeFolder(QFileInfo(target).absolutePath(),
                                 base == core->getExeConfigDir() ? KtVoCore::FolderAccess::Program
                                                                 : KtVoCore::FolderAccess::Owner);
            QSettings settings(target, QSettings::IniFormat);
            const QJsonObject groups = data.toObject();
            // The data holds two levels, groups and their keys: {"video":{"fps":25}} sets fps=25
            // in the group "video". Keys the entry does not name stay as they were, and top-level
            // values that are not objects are skipped.
            for (auto group = groups.begin(); group != groups.end(); ++group) {
                if (!group.value().isObject()) continue;
                settings.beginGroup(group.key());
                const QJsonObject keys = group.value().toObject();
                for (auto key = keys.begin(); key != keys.end(); ++key)
                    settings.setValue(key.key(), key.value().toVariant());
                settings.endGroup();
            }
            settings.sync();
        } else if (data.isString()) {
            QFile file(target);
            // Append puts the text after what the file already holds, so applying the same entry
            // twice without DELETE leaves the text there twice. Opening also creates a file that
            // does not exist.
            if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) {
                qWarning() << "custom configuration: cannot open" << target;
                return;
            }
            file.write(data.toString().toUtf8());
            file.close();
        }
    } else if (basePath == QLatin1String("SERVER_CONFIG")) {
        if (!data.isObject()) return;
        const QJsonObject values = data.toObject();
        for (auto it = values.begin(); it != values.end(); ++it)
            core->m_appConfig.serverConfig.setProperty(it.key().toLatin1().constData(),
                                                       it.value().toVariant());
    }
}

// Puts the theme back to black when the skin chosen in the user's settings is not in the list the
// service returned. A failed request leaves the theme alone, since it says nothing about
// permission.
void CVoWindow::onCheckSkinPermission(const KtVoCore::Request& request,
                                      const KtVoCore::Response& response) {
    if (response.code() != 0) {
        // The URL holds the access token: the excerpt blanks it.
        qWarning().noquote() << "CVoWindow::onCheckSkinPermission" << KtVoCore::logExcerpt(request.url())
                             << "error : " << KtVoCore::logExcerpt(response.message());
        return;
    }
    CKtVoCore* core = CKtVoCore::instance();
    QSettings settings(core->getUserInfoFilePath(), QSettings::IniFormat);
    const int theme = settings.value("config/theme", 0).toInt();
    const int themeId = settings.value("config/themeId", -1).toInt();
    // A themeId of -1, also the default for a missing key, means no skin is chosen, so there is
    // nothing to withdraw.
    if (theme != int(KtGlobal::ThemeColor::SKIN) || themeId == -1) return;
    // With themeId 12, a list of goods 3 and 12 keeps the skin, while 3 and 7, or an empty list,
    // falls through to the reset.
    for (const userSkinInfo& skin : CSkinPeelerWidget::parseSkinInfoList(response.data()))
        if (skin.goodsId == themeId) return;
    core->changeAppTheme(KtGlobal::ThemeColor::BLACK, -1, true);
}

// Prepares the recorder's file for the coming lesson. Students are left out. In a REC room the
// file is created or completed and marked 1; elsewhere an existing file is only marked 0.
void CVoWindow::writeClassRecordConfig() {
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isSelfStudent()) return;
    const QString path = core->getUserConfigDir() + "/obsrecord_class.ini";
    if (core->isRECRoom()) {
        static const RecorderKey kKeys[] = {
            {"AppConfig/fps", 15},
            {"AppConfig/max_outputcy", 1080},
            {"AppConfig/profile_name", QStringLiteral("Profile_Default")},
            {"AppConfig/sleep_optimized", 1},
            {"Profile_Default/bitrate", 1000},
            {"Profile_Default/buffer_size", 2500},
            {"Profile_Default/crf", 23},
            {"Profile_Default/preset", QStringLiteral("veryfast")},
            {"Profile_Default/profile", QStringLiteral("baseline")},
            {"Profile_Default/rate_control", QStringLiteral("VBR")},
            {"Profile_Default/tune", QStringLiteral("film")},
            {"Profile_Default/use_bufsize", false},
        };
        QSettings settings(path, QSettings::IniFormat);
        // Set outside the table because it must be overwritten each time: the last lesson outside
        // a REC room may have left 0 here.
        settings.setValue("AppConfig/record_class_type", 1);
        // Reading before writing keeps values already in the file: an fps of 30 stays 30, and a
        // missing one becomes 15.
        for (const RecorderKey& k : kKeys) settings.setValue(k.key, settings.value(k.key, k.value));
        settings.sync();
    } else if (QFile::exists(path)) {
        // Reached only when the file exists, since writing through QSettings would otherwise
        // create one holding nothing but the mark.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("AppConfig/record_class_type", 0);
        settings.sync();
    }
}

// Decides between entering at once, offering a check and requiring one, by the minutes since the
// last check. The automatic limit is tested first, so the offer can appear only when the select
// limit is the smaller one. With limits of 100 and 50, 120 minutes opens the check, 70 asks the
// user and 50 enters directly.
void CVoWindow::checkDeviceBeforeEnter() {
    const ServerAppConfig& server = CKtVoCore::instance()->m_appConfig.serverConfig;
    if (!server.getUseNewDeviceDetection()) {
        emit sigEnterAulin();
        return;
    }
    QSettings local(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
    qint64 last = local.value("user_data/lastAutoDeviceDetectionTime", 0).toLongLong();
    // The stored time and both limits are compared in minutes, so the clock's seconds are divided
    // first: 1700000000 becomes 28333333. A missing stored time reads as 0, which makes the
    // elapsed time that whole number.
    const qint64 nowMinutes = m_services.nowSeconds() / 60;
    // A time still to come (a clock set back, a damaged value) would put the
    // check off until then: it counts as no check at all.
    if (last > nowMinutes) {
        qWarning() << "CVoWindow: last device check at minute" << last << "is after now ("
                   << nowMinutes << "), counted as none";
        last = 0;
    }
    const qint64 elapsed = nowMinutes - last;
    if (elapsed > server.getAutoDeviceDetectionLimit()) {
        openDeviceCheck();
        return;
    }
    if (elapsed > server.getSelectDeviceDetectionLimit()) {
        auto* box = new CKtMessageBox(this, true, 0);
        box->setObjectName("deviceCheckPrompt");
        box->setContent(QStringLiteral("为保证您的上课质量\r\n建议先进行设备检测再上课"));
        box->setLeftButtonText(QStringLiteral("直接上课"));
        box->setRightButtonText(QStringLiteral("去检测"));
        // The lesson waits for the answer: the left button enters directly, the right one goes
        // through openDeviceCheck, which enters when the check closes.
        connect(box, &KtBaseMsgBox::sigBtLeftClicked, this, &CVoWindow::sigEnterAulin);
        connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CVoWindow::openDeviceCheck);
        box->showMsgBox();
        return;
    }
    emit sigEnterAulin();
}

void CVoWindow::openDeviceCheck() {
    // One at a time: a second ask to enter while it runs would open another
    // check, and each would enter the lesson when it closes.
    if (m_deviceCheck) {
        qWarning() << "CVoWindow: a device check is open already";
        m_deviceCheck->raise();
        m_deviceCheck->activateWindow();
        return;
    }
    auto* check = new CDeviceDetectWidget(true, false, this);
    // The QPointer clears itself when the widget is destroyed, which is what lets the next call
    // open a new check.
    m_deviceCheck = check;
    // Closing the check leads into the lesson, whatever the check found. The widget is still the
    // sender at this moment, hence deleteLater.
    connect(check, &CDeviceDetectWidget::sigCloseDeviceDetect, this, [this, check] {
        check->deleteLater();
        emit sigEnterAulin();
    });
    check->show();
}
