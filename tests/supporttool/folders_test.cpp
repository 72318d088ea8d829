// Opening the client's data folder and record folder through the desktop.
#include <QPushButton>
#include <optional>

#include "supporttooltest.h"

using namespace SupportToolTest;

namespace {

// Clicks the two folder buttons at the top of the basic page and checks what reaches the desktop.
// A click ends in one of two lists kept by the fixture: URLs taken in place of the desktop, or
// message boxes read and closed by a timer. The outcome of the record button depends on the
// record_dir key of the per-user file, which the second test rewrites before each click.
class SupportToolFolders : public Fixture {
protected:
    void clickRecordButton(KtVoSupportTool* w) {
        controlAt<QPushButton>(cover(w), 195, 60)->click();
    }
};

}  // namespace

TEST_F(SupportToolFolders, DataFolderButtonSendsTheClientDataFolder) {
    auto w = makeWindow();
    auto* button = controlAt<QPushButton>(cover(w.get()), 195, 20);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "打开");
    button->click();
    ASSERT_EQ(m_urls->urls.size(), 1);
    EXPECT_EQ(m_urls->urls[0], QUrl::fromLocalFile(m_data + "/KtVoClient"));
    EXPECT_TRUE(m_boxes->boxes.isEmpty());
}

TEST_F(SupportToolFolders, RecordFolder) {
    const QString outside = m_data + "/recordings";
    QDir().mkpath(outside);
    // This also creates records, which the row with "./records/../records" opens. The folder
    // missing/folder is not created, so that row has to end in the box.
    QDir().mkpath(m_program + "/records/2024");
    struct Row {
        std::optional<QByteArray> userInfo;  // nullopt: no file
        QString opened;                      // empty: the "not yet recorded" box
    };
    const std::vector<Row> rows = {
        {std::nullopt, {}},
        {"[app_config]\nversion=1\n", {}},
        {"[config]\nrecord_dir=\n", {}},
        {"[config]\nrecord_dir=missing/folder\n", {}},
        {"[config]\nrecord_dir=records/2024\n", m_program + "/records/2024"},
        {"[config]\nrecord_dir=./records/../records\n", m_program + "/records"},
        {("[config]\nrecord_dir=" + outside + "\n").toUtf8(), outside},
    };
    // The key is read at each click, so one window serves every row.
    auto w = makeWindow();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.userInfo ? row.userInfo->toStdString() : "no file");
        // Without the removal, a nullopt row placed after another row would still read that row's
        // file.
        QFile::remove(m_userInfo);
        if (row.userInfo) writeFile(m_userInfo, *row.userInfo);
        // Both lists keep growing until cleared, and the size checks below count this row's click
        // alone.
        m_urls->urls.clear();
        m_boxes->boxes.clear();
        clickRecordButton(w.get());
        if (row.opened.isEmpty()) {
            EXPECT_TRUE(m_urls->urls.isEmpty());
            ASSERT_EQ(m_boxes->boxes.size(), 1);
            EXPECT_EQ(m_boxes->boxes[0].title, "提示");
            EXPECT_EQ(m_boxes->boxes[0].text, "暂未生成录制文件");
            EXPECT_EQ(m_boxes->boxes[0].parent, w.get());
        } else {
            EXPECT_TRUE(m_boxes->boxes.isEmpty());
            ASSERT_EQ(m_urls->urls.size(), 1);
            // A relative record_dir is expected to resolve against the program folder and to lose
            // its dot segments.
            EXPECT_EQ(m_urls->urls[0], QUrl::fromLocalFile(row.opened));
        }
    }
}
