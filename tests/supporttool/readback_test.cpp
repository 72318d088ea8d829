// What the window shows for what the files hold, and that showing it writes nothing.
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <algorithm>
#include <optional>

#include "supporttooltest.h"

using namespace SupportToolTest;

namespace {

// Checks the way from the INI files to the controls: a stored value, or a missing one, must appear
// as the listed text or number, and opening a window must leave the files untouched. A table names
// the file, key, stored text and expected display. The main test groups it by key and writes one
// row per control into the files, then opens a window, compares, and closes it before comparing
// the folder contents. Two further tests cover a start without files and stored values that the
// controls cannot show.
enum class File { Program, User, Recorder };
// Selects the parent in which the control is looked up: the window for Advanced, the cover for
// Basic.
enum class Page { Advanced, Basic };

// An empty shownText marks a spin box row, and shownValue is then compared. A combo box row
// therefore needs a non-empty text, and its shownValue is ignored.
struct ReadBackRow {
    File file;
    const char* group;
    const char* key;
    std::optional<QString> stored;  // nullopt: key missing
    Page page;
    int y;
    QString shownText;  // combo box item
    int shownValue;     // spin box value (when shownText is empty)
};

const QString kUse = QStringLiteral("使用");
const QString kNotUse = QStringLiteral("不使用");

// Rows with the same group and key must describe the same control. Their order in the table
// decides the round in which they run; the first row of each key is the missing case, so round 0
// opens a window with none of the tested keys stored.
std::vector<ReadBackRow> readBackRows() {
    const auto A = Page::Advanced;
    const auto B = Page::Basic;
    const auto P = File::Program;
    const auto U = File::User;
    const auto R = File::Recorder;
    const std::nullopt_t missing = std::nullopt;
    std::vector<ReadBackRow> rows = {
        // Role and environment (program file).
        {P, "login", "role", missing, A, 20, "老师", 0},
        {P, "login", "role", QString("TEACHER"), A, 20, "老师", 0},
        {P, "login", "role", QString("STUDENT"), A, 20, "学生", 0},
        {P, "login", "role", QString("student"), A, 20, "老师", 0},
        {P, "login", "role", QString("TUTOR"), A, 20, "老师", 0},
        {P, "app_config", "environment", missing, A, 60, "FAT", 0},
        {P, "app_config", "environment", QString("fat"), A, 60, "FAT", 0},
        {P, "app_config", "environment", QString("uat"), A, 60, "UAT", 0},
        {P, "app_config", "environment", QString("gray"), A, 60, "GRAY", 0},
        {P, "app_config", "environment", QString("pro"), A, 60, "PRO", 0},
        {P, "app_config", "environment", QString("PRO"), A, 60, "FAT", 0},
        {P, "app_config", "environment", QString("dev"), A, 60, "FAT", 0},
        // Display switches (per-user file).
        {U, "app_config", "use_qt_scale", missing, A, 100, "打开", 0},
        {U, "app_config", "use_qt_scale", QString("true"), A, 100, "打开", 0},
        {U, "app_config", "use_qt_scale", QString("false"), A, 100, "关闭", 0},
        {U, "app_config", "render_mode", missing, A, 140, "OpenGLES", 0},
        {U, "app_config", "render_mode", QString(""), A, 140, "OpenGLES", 0},
        {U, "app_config", "render_mode", QString("0"), A, 140, "QT默认", 0},
        {U, "app_config", "render_mode", QString("1"), A, 140, "OpenGLES", 0},
        {U, "app_config", "render_mode", QString("2"), A, 140, "SoftwareOpenGL", 0},
        {U, "app_config", "render_mode", QString("3"), A, 140, "QT默认", 0},
        {U, "app_config", "use_system_proxy_local", missing, A, 180, "默认", 0},
        {U, "app_config", "use_system_proxy_local", QString(""), A, 180, "默认", 0},
        {U, "app_config", "use_system_proxy_local", QString("1"), A, 180, kUse, 0},
        {U, "app_config", "use_system_proxy_local", QString("0"), A, 180, kNotUse, 0},
        {U, "app_config", "use_system_proxy_local", QString("yes"), A, 180, kNotUse, 0},
        {U, "app_config", "use_chrome_flags", missing, A, 220, kNotUse, 0},
        {U, "app_config", "use_chrome_flags", QString("1"), A, 220, kUse, 0},
        {U, "app_config", "use_chrome_flags", QString("0"), A, 220, kNotUse, 0},
        {U, "app_config", "use_chrome_flags", QString("true"), A, 220, kNotUse, 0},
        {U, "app_config", "cef_render_fps", missing, A, 260, "", 30},
        {U, "app_config", "cef_render_fps", QString("45"), A, 260, "", 45},
        {U, "app_config", "cef_render_fps", QString("5"), A, 260, "", 10},
        {U, "app_config", "cef_render_fps", QString("99"), A, 260, "", 60},
        {U, "app_config", "cef_render_fps", QString("fast"), A, 260, "", 30},
        // Basic page.
        {U, "app_config", "device_dpi", missing, B, 140, "默认", 0},
        {U, "app_config", "device_dpi", QString(""), B, 140, "默认", 0},
        {U, "app_config", "device_dpi", QString("1.3"), B, 140, "默认", 0},
        {R, "AppConfig", "compatibility", missing, B, 180, kNotUse, 0},
        {R, "AppConfig", "compatibility", QString("1"), B, 180, kUse, 0},
        {R, "AppConfig", "compatibility", QString("0"), B, 180, kNotUse, 0},
        {R, "AppConfig", "compatibility", QString("2"), B, 180, kNotUse, 0},
        {R, "AppConfig", "compatibility", QString("on"), B, 180, kNotUse, 0},
        {R, "AppConfig", "mic_denoise", missing, B, 220, kNotUse, 0},
        {R, "AppConfig", "mic_denoise", QString("1"), B, 220, kUse, 0},
        {R, "AppConfig", "mic_denoise", QString("0"), B, 220, kNotUse, 0},
        {R, "AppConfig", "mic_denoise", QString("-1"), B, 220, kNotUse, 0},
        {R, "AppConfig", "fps", missing, B, 260, "", 0},
        {R, "AppConfig", "fps", QString("25"), B, 260, "", 25},
        {R, "AppConfig", "fps", QString("61"), B, 260, "", 60},
        {R, "AppConfig", "fps", QString("-3"), B, 260, "", 0},
        {R, "AppConfig", "fps", QString("x"), B, 260, "", 0},
        {U, "server_config", "whiteboardMsgOptimize", missing, B, 300, kNotUse, 0},
        {U, "server_config", "whiteboardMsgOptimize", QString("true"), B, 300, kUse, 0},
        {U, "server_config", "whiteboardMsgOptimize", QString("false"), B, 300, kNotUse, 0},
        {U, "app_config", "rebotHandWriteOptimize", missing, B, 340, kNotUse, 0},
        {U, "app_config", "rebotHandWriteOptimize", QString("1"), B, 340, kUse, 0},
        {U, "app_config", "rebotHandWriteOptimize", QString("0"), B, 340, kNotUse, 0},
        {U, "app_config", "rebotHandWriteOptimize", QString("true"), B, 340, kNotUse, 0},
    };
    // Each listed factor is shown as itself. With the three device_dpi rows above this makes ten
    // rows, the longest run of any key, so the test goes through ten rounds.
    for (const char* item : {"1.0", "1.2", "1.5", "1.7", "2.0", "2.2", "2.5"})
        rows.push_back({U, "app_config", "device_dpi", QString(item), B, 140, item, 0});
    return rows;
}

class SupportToolReadBack : public Fixture {};

}  // namespace

// Rows of different controls share a window: round r holds every control's r-th row.
TEST_F(SupportToolReadBack, EachControlShowsTheStoredValueAndWritesNothing) {
    // The file is not part of the map key. This works because no group and key pair in the table
    // occurs in two files; a new row that breaks this would mix two controls in one list.
    QMap<QString, std::vector<ReadBackRow>> byControl;
    for (const ReadBackRow& row : readBackRows())
        byControl[QString("%1/%2").arg(row.group, row.key)].push_back(row);
    size_t rounds = 0;
    // The longest list sets the number of rounds, so that no row is left out.
    for (const auto& rows : byControl) rounds = std::max(rounds, rows.size());

    for (size_t round = 0; round < rounds; ++round) {
        // Starts from empty folders, so nothing from the round before can take part.
        resetFiles();
        // Each file holds a neighbour key, so an empty file never stands in for a missing one.
        QMap<File, QByteArray> files = {{File::Program, "[login]\nuser=7\n"},
                                        {File::User, "[app_config]\nversion=1.0.0\n"},
                                        {File::Recorder, "[AppConfig]\nbitrate=800\n"}};
        std::vector<ReadBackRow> current;
        for (const auto& rows : byControl) {
            // A control with fewer rows drops out of the later rounds. use_qt_scale has three
            // rows, so from round 3 on its key is not written and its combo box is not checked.
            if (round >= rows.size()) continue;
            const ReadBackRow& row = rows[round];
            current.push_back(row);
            // A missing value adds nothing. Otherwise the group header is written again before the
            // key, for example "[login]", "user=7", "[login]", "role=STUDENT" on four lines.
            // QSettings merges sections of the same name, so the header may repeat.
            if (row.stored)
                files[row.file] += QByteArray("[") + row.group + "]\n" + row.key + "=" +
                                   row.stored->toUtf8() + "\n";
        }
        writeFile(m_settingCore, files[File::Program]);
        writeFile(m_userInfo, files[File::User]);
        writeFile(m_recorder, files[File::Recorder]);
        // Taken after the files are written and before the window exists, so that a write by the
        // constructor shows up as a difference.
        const auto before = state();

        auto w = makeWindow();
        for (const ReadBackRow& row : current) {
            // The quotes tell an empty stored value, shown as '', from a missing key in the trace.
            const QString stored = row.stored ? "'" + *row.stored + "'" : "missing";
            SCOPED_TRACE(QString("%1/%2 %3").arg(row.group, row.key, stored).toStdString());
            QWidget* page = row.page == Page::Advanced ? w.get() : cover(w.get());
            ASSERT_NE(page, nullptr);
            // Stored numbers outside the range are expected at the nearest limit: cef_render_fps=5
            // shows 10 and 99 shows 60. Text that is no number gives the default, 30 for "fast".
            if (row.shownText.isEmpty()) {
                auto* spin = controlAt<QSpinBox>(page, 195, row.y);
                ASSERT_NE(spin, nullptr);
                EXPECT_EQ(spin->value(), row.shownValue);
            } else {
                auto* combo = controlAt<QComboBox>(page, 195, row.y);
                ASSERT_NE(combo, nullptr);
                EXPECT_EQ(combo->currentText(), row.shownText);
            }
        }
        // The window is destroyed before the comparison, so anything written on closing counts as
        // well.
        w.reset();
        EXPECT_EQ(state(), before) << "round " << round;
    }
    // The list of boxes is not cleared between rounds, so this one check covers all of them.
    EXPECT_TRUE(m_boxes->boxes.isEmpty());
}

// The keys and the files are absent here, unlike in round 0 above, where the files exist with
// other keys. The folder comparison also catches an empty file or a new folder.
TEST_F(SupportToolReadBack, NoFilesShowDefaultsAndCreateNothing) {
    const auto before = state();
    {
        auto w = makeWindow();
        w->show();
        // Lets events queued by the constructor or by showing run, so that writes made from them
        // are caught too.
        QApplication::processEvents();
        QWidget* basic = cover(w.get());
        ASSERT_NE(basic, nullptr);
        // Each entry is the page, then the y position and the expected text. The y value is also
        // printed on failure, since there is no trace here.
        const std::vector<std::pair<QWidget*, std::pair<int, QString>>> combos = {
            {w.get(), {20, "老师"}},      {w.get(), {60, "FAT"}},   {w.get(), {100, "打开"}},
            {w.get(), {140, "OpenGLES"}}, {w.get(), {180, "默认"}}, {w.get(), {220, "不使用"}},
            {basic, {140, "默认"}},       {basic, {180, "不使用"}}, {basic, {220, "不使用"}},
            {basic, {300, "不使用"}},     {basic, {340, "不使用"}},
        };
        for (const auto& c : combos) {
            auto* box = controlAt<QComboBox>(c.first, 195, c.second.first);
            ASSERT_NE(box, nullptr) << c.second.first;
            EXPECT_EQ(box->currentText(), c.second.second) << c.second.first;
        }
        EXPECT_EQ(controlAt<QSpinBox>(w.get(), 195, 260)->value(), 30);
        EXPECT_EQ(controlAt<QSpinBox>(basic, 195, 260)->value(), 0);
    }
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(m_boxes->boxes.isEmpty());
}

// A value that a control cannot show must survive the opening of the window. The spin box shows 10
// for a stored 5 and the combo box its default item for 1.3, yet the file keeps both texts until
// the user changes that control.
TEST_F(SupportToolReadBack, OutOfRangeValuesStayInTheFileUntilChanged) {
    writeFile(m_userInfo, "[app_config]\ncef_render_fps=5\ndevice_dpi=1.3\n");
    auto w = makeWindow();
    auto* fps = controlAt<QSpinBox>(w.get(), 195, 260);
    auto* dpi = controlAt<QComboBox>(cover(w.get()), 195, 140);
    // Both pointers are used without further checks below, so the test stops here if either
    // control is absent.
    ASSERT_TRUE(fps && dpi);
    EXPECT_EQ(fps->value(), 10);
    EXPECT_EQ(dpi->currentText(), "默认");
    // Read as raw text from the file, because the controls already show something else.
    EXPECT_EQ(readRawIni(m_userInfo).value("app_config/cef_render_fps"), "5");
    EXPECT_EQ(readRawIni(m_userInfo).value("app_config/device_dpi"), "1.3");

    // 11 is used because the box already shows 10: QSpinBox emits no valueChanged when the value
    // stays the same, so setting 10 would store nothing.
    fps->setValue(11);
    EXPECT_EQ(readRawIni(m_userInfo).value("app_config/cef_render_fps"), "11");
    // Storing one setting must not write back the shown default of another.
    EXPECT_EQ(readRawIni(m_userInfo).value("app_config/device_dpi"), "1.3");
    // On a combo box that is not editable, setCurrentText() selects the item with that text and
    // does nothing if there is none, so the text has to be one of the listed factors.
    dpi->setCurrentText("1.5");
    EXPECT_EQ(readRawIni(m_userInfo).value("app_config/device_dpi"), "1.5");
}
