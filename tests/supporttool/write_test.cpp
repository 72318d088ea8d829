// What each change writes: one key of one file, and a failed write is told.
#include <QComboBox>
#include <QMetaMethod>
#include <QSpinBox>
#include <QVariant>
#include <optional>

#include "supporttooltest.h"

using namespace SupportToolTest;

namespace {

enum class File { User, Recorder };

struct WriteRow {
    const char* slot;
    QVariant arg;  // QString or int
    File file;
    const char* key;
    std::optional<QString> written;  // raw INI text; nullopt: nothing written
};

std::vector<WriteRow> writeRows() {
    const auto U = File::User;
    const auto R = File::Recorder;
    const std::nullopt_t nothing = std::nullopt;
    const auto s = [](const char* t) { return QVariant(QString::fromUtf8(t)); };
    const auto w = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };
    return {
        {"onUseQtScaleTextChanged", s("打开"), U, "app_config/use_qt_scale", w("true")},
        {"onUseQtScaleTextChanged", s("关闭"), U, "app_config/use_qt_scale", w("false")},
        {"onUseQtScaleTextChanged", s("开"), U, "app_config/use_qt_scale", nothing},
        {"onRenderModeTextChanged", s("QT默认"), U, "app_config/render_mode", w("0")},
        {"onRenderModeTextChanged", s("OpenGLES"), U, "app_config/render_mode", w("1")},
        {"onRenderModeTextChanged", s("SoftwareOpenGL"), U, "app_config/render_mode", w("2")},
        {"onRenderModeTextChanged", s("opengles"), U, "app_config/render_mode", nothing},
        {"onUseSystemProxyTextChanged", s("默认"), U, "app_config/use_system_proxy_local", w("")},
        {"onUseSystemProxyTextChanged", s("使用"), U, "app_config/use_system_proxy_local", w("1")},
        {"onUseSystemProxyTextChanged", s("不使用"), U, "app_config/use_system_proxy_local",
         w("0")},
        {"onUseSystemProxyTextChanged", s("其他"), U, "app_config/use_system_proxy_local", nothing},
        {"onUseChromeFlagsChanged", s("使用"), U, "app_config/use_chrome_flags", w("1")},
        {"onUseChromeFlagsChanged", s("不使用"), U, "app_config/use_chrome_flags", w("0")},
        {"onUseChromeFlagsChanged", s("x"), U, "app_config/use_chrome_flags", w("0")},
        {"onCefRenderFpsChange", QVariant(45), U, "app_config/cef_render_fps", w("45")},
        {"onScaleFactorTextChanged", s("默认"), U, "app_config/device_dpi", w("")},
        {"onScaleFactorTextChanged", s("1.7"), U, "app_config/device_dpi", w("1.7")},
        {"onScaleFactorTextChanged", s("1.3"), U, "app_config/device_dpi", w("1.3")},
        {"onUseRecordCompatibility", s("使用"), R, "AppConfig/compatibility", w("1")},
        {"onUseRecordCompatibility", s("不使用"), R, "AppConfig/compatibility", w("0")},
        {"onUseMicDenoise", s("使用"), R, "AppConfig/mic_denoise", w("1")},
        {"onUseMicDenoise", s("x"), R, "AppConfig/mic_denoise", w("0")},
        {"onVideoFPSChange", QVariant(0), R, "AppConfig/fps", w("0")},
        {"onVideoFPSChange", QVariant(24), R, "AppConfig/fps", w("24")},
        {"onWhiteboardMsgOptimize", s("使用"), U, "server_config/whiteboardMsgOptimize", w("true")},
        {"onWhiteboardMsgOptimize", s("不使用"), U, "server_config/whiteboardMsgOptimize",
         w("false")},
        {"onRebotHandWriteOptimize", s("使用"), U, "app_config/rebotHandWriteOptimize", w("1")},
        {"onRebotHandWriteOptimize", s("不使用"), U, "app_config/rebotHandWriteOptimize", w("0")},
        {"onRebotPointRateChanged", s("默认200"), U, "app_config/rebotPointRate", w("200")},
        {"onRebotPointRateChanged", s("350"), U, "app_config/rebotPointRate", w("350")},
        {"onRebotPointGapTime", s("默认0"), U, "app_config/rebotPointGapTime", w("0")},
        {"onRebotPointGapTime", s("15"), U, "app_config/rebotPointGapTime", w("15")},
    };
}

// Calls a slot by its name, as any other caller of the meta-object would.
bool invoke(QObject* o, const char* slot, const QVariant& arg) {
    if (arg.type() == QVariant::Int)
        return QMetaObject::invokeMethod(o, slot, Q_ARG(int, arg.toInt()));
    return QMetaObject::invokeMethod(o, slot, Q_ARG(QString, arg.toString()));
}

class SupportToolWrites : public Fixture {
protected:
    void seed(bool withFiles) {
        resetFiles();
        writeFile(m_settingCore, "[login]\nrole=TEACHER\n");
        if (!withFiles) return;
        writeFile(m_userInfo,
                  "[app_config]\nversion=1.0.0\nrender_mode=2\n[config]\nrecord_dir=rec\n");
        writeFile(m_recorder, "[AppConfig]\nbitrate=800\nfps=15\n");
    }
};

}  // namespace

TEST_F(SupportToolWrites, EachSlotChangesExactlyItsKey) {
    for (bool withFiles : {true, false}) {
        // The window keeps no setting, so one window serves every row.
        seed(withFiles);
        auto w = makeWindow();
        for (const WriteRow& row : writeRows()) {
            SCOPED_TRACE(QString("%1(%2)%3")
                             .arg(row.slot, row.arg.toString(), withFiles ? "" : " without files")
                             .toStdString());
            seed(withFiles);
            const QString target = row.file == File::User ? m_userInfo : m_recorder;
            const RawIni before = readRawIni(target);
            auto othersBefore = state();
            othersBefore.remove(target);

            ASSERT_TRUE(invoke(w.get(), row.slot, row.arg));

            RawIni expected = before;
            if (row.written) expected.insert(row.key, *row.written);
            EXPECT_EQ(readRawIni(target), expected);
            if (!row.written && !withFiles) {
                EXPECT_FALSE(QFile::exists(target));
            }
            auto othersAfter = state();
            othersAfter.remove(target);
            if (!withFiles) {
                // The first write makes the folders of the per-user files.
                for (const QString& dir : {m_clientData, m_clientData + "/config"})
                    othersAfter.remove(dir);
            }
            EXPECT_EQ(othersAfter, othersBefore);
        }
    }
    EXPECT_TRUE(m_boxes->boxes.isEmpty()) << m_boxes->texts().join(',').toStdString();
}

// Every control of both pages reaches its slot when the user changes it.
TEST_F(SupportToolWrites, ControlsReachTheirSlots) {
    struct Row {
        bool basic;
        int y;
        QVariant choice;  // item text or spin value
        const char* file;
        const char* key;
        const char* written;
    };
    const std::vector<Row> rows = {
        {false, 100, QString("关闭"), "user", "app_config/use_qt_scale", "false"},
        {false, 140, QString("SoftwareOpenGL"), "user", "app_config/render_mode", "2"},
        {false, 180, QString("使用"), "user", "app_config/use_system_proxy_local", "1"},
        {false, 220, QString("使用"), "user", "app_config/use_chrome_flags", "1"},
        {false, 260, QVariant(55), "user", "app_config/cef_render_fps", "55"},
        {true, 140, QString("2.2"), "user", "app_config/device_dpi", "2.2"},
        {true, 180, QString("使用"), "recorder", "AppConfig/compatibility", "1"},
        {true, 220, QString("使用"), "recorder", "AppConfig/mic_denoise", "1"},
        {true, 260, QVariant(30), "recorder", "AppConfig/fps", "30"},
        {true, 300, QString("使用"), "user", "server_config/whiteboardMsgOptimize", "true"},
        {true, 340, QString("使用"), "user", "app_config/rebotHandWriteOptimize", "1"},
    };
    seed(true);
    auto w = makeWindow();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        seed(true);
        QWidget* page = row.basic ? cover(w.get()) : w.get();
        const QString file = QString(row.file) == "user" ? m_userInfo : m_recorder;
        RawIni expected = readRawIni(file);
        expected.insert(row.key, row.written);
        if (row.choice.type() == QVariant::Int) {
            auto* spin = controlAt<QSpinBox>(page, 195, row.y);
            ASSERT_NE(spin, nullptr);
            spin->setValue(row.choice.toInt());
        } else {
            auto* combo = controlAt<QComboBox>(page, 195, row.y);
            ASSERT_NE(combo, nullptr);
            ASSERT_GE(combo->findText(row.choice.toString()), 0);
            combo->setCurrentText(row.choice.toString());
        }
        EXPECT_EQ(readRawIni(file), expected);
    }
}

// Choosing another item and back writes the first item's value.
TEST_F(SupportToolWrites, BackToTheFirstItemWritesIt) {
    seed(false);
    auto w = makeWindow();
    auto* qtScale = controlAt<QComboBox>(w.get(), 195, 100);
    ASSERT_EQ(qtScale->currentText(), "打开");
    qtScale->setCurrentText("关闭");
    qtScale->setCurrentText("打开");
    EXPECT_EQ(readRawIni(m_userInfo), (RawIni{{"app_config/use_qt_scale", "true"}}));
}

TEST_F(SupportToolWrites, AWriteThatCannotLandIsReported) {
    seed(false);
    // The per-user file's path is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(m_userInfo));
    ASSERT_TRUE(QDir().mkpath(m_recorder));
    auto w = makeWindow();
    for (const WriteRow& row : writeRows()) {
        if (!row.written) continue;
        SCOPED_TRACE(QString("%1(%2)").arg(row.slot, row.arg.toString()).toStdString());
        m_boxes->boxes.clear();
        ASSERT_TRUE(invoke(w.get(), row.slot, row.arg));
        ASSERT_EQ(m_boxes->boxes.size(), 1);
        EXPECT_EQ(m_boxes->boxes[0].title, "提示");
        EXPECT_EQ(m_boxes->boxes[0].text, "修改失败");
        EXPECT_EQ(m_boxes->boxes[0].icon, QMessageBox::Information);
        EXPECT_EQ(m_boxes->boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(m_boxes->boxes[0].parent, w.get());
        EXPECT_TRUE(QFileInfo(m_userInfo).isDir());
    }
    // A text that writes nothing tells nothing.
    m_boxes->boxes.clear();
    ASSERT_TRUE(invoke(w.get(), "onRenderModeTextChanged", QString("none")));
    EXPECT_TRUE(m_boxes->boxes.isEmpty());
}

TEST_F(SupportToolWrites, SlotsAreDeclaredInOrder) {
    const QStringList expected = {
        "onRoleTextChanged(QString)",       "onEnvironmentTextChanged(QString)",
        "onOpenConfigDirClicked()",         "onClearCacheClicked()",
        "onUseQtScaleTextChanged(QString)", "onScaleFactorTextChanged(QString)",
        "onRenderModeTextChanged(QString)", "onRebotPointRateChanged(QString)",
        "onRebotPointGapTime(QString)",     "onUseSystemProxyTextChanged(QString)",
        "onUseChromeFlagsChanged(QString)", "onBtEnterClicked()",
        "onOpenRecordFileDirClicked()",     "onUseRecordCompatibility(QString)",
        "onWhiteboardMsgOptimize(QString)", "onRebotHandWriteOptimize(QString)",
        "onUseMicDenoise(QString)",         "onVideoFPSChange(int)",
        "onCefRenderFpsChange(int)",
    };
    const QMetaObject& mo = KtVoSupportTool::staticMetaObject;
    QStringList slotNames, signalNames;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        if (m.methodType() == QMetaMethod::Slot)
            slotNames << QString::fromLatin1(m.methodSignature());
        if (m.methodType() == QMetaMethod::Signal) signalNames << m.name();
    }
    EXPECT_EQ(slotNames, expected);
    EXPECT_TRUE(signalNames.isEmpty());
}

// A file with lines QSettings cannot parse still takes the change: no false failure.
TEST_F(SupportToolWrites, AMalformedFileTakesTheChange) {
    auto w = makeWindow();
    // Written after the window was built, so the slot's reading is the first one.
    writeFile(m_userInfo, "[app_config\nversion=1\n");
    writeFile(m_settingCore, "[login]\nrole=TEACHER\n[network_url\n");
    invoke(w.get(), "onUseQtScaleTextChanged", QString("关闭"));
    invoke(w.get(), "onRoleTextChanged", QString("学生"));
    EXPECT_TRUE(m_boxes->boxes.isEmpty()) << m_boxes->texts().join(',').toStdString();
    EXPECT_EQ(readRawIni(m_userInfo).value("app_config/use_qt_scale"), "false");
    EXPECT_EQ(readRawIni(m_settingCore).value("login/role"), "STUDENT");
}
