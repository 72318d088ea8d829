#pragma once

#include <gtest/gtest.h>

#include "ktvotest.h"
#include "records/configrecords.h"
#include "session/ktvocore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QVariant>

#include <memory>

// The session's theme from a fresh record, with a counter on the change signal.
class ThemeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        core->m_appConfig.appTheme = AppTheme();
        core->m_loginInfo.role = QStringLiteral("STUDENT");
        core->m_loginInfo.selfUser.role.clear();
        core->m_courseInfo.playType = 0;
        m_receiver = std::make_unique<QObject>();
        QObject::connect(core, &CKtVoCore::sigAppThemeColorChanged, m_receiver.get(),
                         [this] { ++signalCount; });
    }
    void TearDown() override {
        m_receiver.reset();
        core->m_appConfig.appTheme = AppTheme();
    }

    AppTheme& theme() { return core->m_appConfig.appTheme; }

    // "config/theme" and "config/themeId" of the per-user file; invalid when absent.
    QVariant saved(const char* key) {
        QSettings user(core->getUserInfoFilePath(), QSettings::IniFormat);
        return user.value(QLatin1String(key));
    }
    void save(const char* key, const QVariant& value) {
        QSettings user(core->getUserInfoFilePath(), QSettings::IniFormat);
        user.setValue(QLatin1String(key), value);
    }

    // The folder of skin `id` under the program folder, with a trailing slash.
    QString skinFolder(int id) const {
        return KtVoTest::programDir() + QStringLiteral("/Resources/skin/") + QString::number(id) +
               QLatin1Char('/');
    }
    QString writeSkinFile(int id, const QString& name, const QByteArray& content) {
        QDir().mkpath(skinFolder(id));
        QFile file(skinFolder(id) + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return file.fileName();
    }
    QString writeSkin(int id, const QJsonObject& config) {
        return writeSkinFile(id, QStringLiteral("config.json"), QJsonDocument(config).toJson());
    }

    CKtVoCore* core = CKtVoCore::instance();
    int signalCount = 0;

private:
    std::unique_ptr<QObject> m_receiver;
};
