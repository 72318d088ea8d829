#pragma once

// Fixture of the engine tests: the test's temporary root is the current
// folder (where the engine log lands), the models sit in "program/models/",
// and the machine the probe sees is made up: no graphics adapters, an Intel
// i5-8250U (no table entry: the little model), 8 processors, version 10.0.
#include "humansegplugin.h"
#include "segtestutil.h"
#include "seglog.h"
#include "sysinfo.h"

#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

namespace SysInfo = KtVoPlatform::SysInfo;

class SegEngineTest : public ::testing::Test {
public:
    // The line a mode switch logs.
    static QString switchLine(int from, int to) {
        return QString("OpenCVUnityPlugin::setAlgrithmModule,m_modeType:%1,modeType:%2").arg(from).arg(to);
    }
    void SetUp() override {
        m_oldDir = QDir::currentPath();
        m_root = KtVoTest::tempRoot();
        ASSERT_TRUE(QDir::setCurrent(m_root));
        SegLog::open("KT_Human_Seg.log");
        m_modelDir = m_root + "/program/models/";
        ASSERT_TRUE(SegTest::copyModels(m_modelDir, SegTest::allModelFiles()));
        setMachine({}, "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz", 8);
        setOsVersion(true, 10, 0);
    }
    void TearDown() override {
        QDir::setCurrent(m_oldDir);
        SysInfo::setGraphicsAdaptersOverride(nullptr);
        SysInfo::setProcessorBrandOverride(nullptr);
        SysInfo::setLogicalProcessorCountOverride(0);
        SysInfo::setOsVersionOverride(nullptr);
        SysInfo::setProcessBlockVersionOverride(nullptr);
        SegGpu::setCheckForTests(nullptr);
        HumanSegPlugin::setSwitchPauseForTests({});
        HumanSegPlugin::setLoadFaultForTests({});
    }

    static void setMachine(const QList<QByteArray>& adapters, const QByteArray& brand, int cpus) {
        QList<SysInfo::GraphicsAdapter> list;
        for (const QByteArray& name : adapters) {
            SysInfo::GraphicsAdapter a;
            a.description = name;
            list.append(a);
        }
        SysInfo::setGraphicsAdaptersOverride(&list);
        SysInfo::setProcessorBrandOverride(&brand);
        SysInfo::setLogicalProcessorCountOverride(cpus);
    }
    static void setOsVersion(bool ok, int major, int minor) {
        SysInfo::OsVersion v;
        v.ok = ok;
        v.major = major;
        v.minor = minor;
        SysInfo::setOsVersionOverride(&v);
    }
    static void setProcessBlockVersion(int major, int minor) {
        SysInfo::OsVersion v;
        v.ok = true;
        v.major = major;
        v.minor = minor;
        SysInfo::setProcessBlockVersionOverride(&v);
    }

    QString modelPath(const QString& name) const { return m_modelDir + name; }
    QByteArray modelDirBytes() const { return QFile::encodeName(m_modelDir); }
    QStringList messages(QStringList* levels = nullptr) const {
        return SegTest::logMessages(m_root + "/KT_Human_Seg.log", levels);
    }
    // A loaded engine on the fixture's machine (the little model).
    std::unique_ptr<HumanSegPlugin> loadedEngine() {
        auto engine = std::make_unique<HumanSegPlugin>();
        EXPECT_TRUE(engine->load(modelDirBytes().constData()));
        return engine;
    }
    // Puts one of the generated files under a model's name.
    void replaceModel(const QString& name, const QString& with) {
        QFile::remove(modelPath(name));
        ASSERT_TRUE(QFile::copy(SegTest::generatedModels() + '/' + with, modelPath(name)));
    }

    QString m_oldDir;
    QString m_root;
    QString m_modelDir;
};
