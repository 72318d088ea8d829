// The settings dialog: its six tabs, and Apply, Ok, Cancel, Reset and Escape
// over all pages, seen in Config, the settings file and the controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

#include "config.h"
#include "configdialog.h"
#include "configpagebase.h"
#include "decoderconfigpage.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "qtavtest.h"

using namespace QtAVTest;

namespace {

// Drives the settings dialog through button clicks, edited controls and the Escape key. An edit
// first stays in its control. Apply and Ok carry it to Config and write the file, while Cancel
// loads the control from Config again. Config, its file and the decoder page's id lists are shared
// by the whole process, so the fixture resets them on both sides of each test. The test of the
// shared dialog runs in a child process, because that dialog outlives the test.
class ConfigDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSettings();
        DecoderConfigPage::resetIdListsForTesting();
    }
    void TearDown() override {
        // The failing reset test puts a folder at the file's path. It has to go before
        // resetSettings runs, so that the next test can have a file there again.
        QDir(settingsFile()).removeRecursively();
        DecoderConfigPage::resetIdListsForTesting();
        resetSettings();
    }
    // Matches the exact label, so the tests need English button texts without a mnemonic sign. A
    // missing button is recorded as a failure and gives null.
    static QPushButton* button(ConfigDialog& d, const QString& text) {
        for (QAbstractButton* b : d.findChild<QDialogButtonBox*>()->buttons())
            if (b->text() == text) return qobject_cast<QPushButton*>(b);
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    static QSpinBox* previewWidth(ConfigDialog& d) {
        return d.findChild<QSpinBox*>("previewWidth");
    }
    Config& c = Config::instance();
};

}  // namespace

TEST_F(ConfigDialogTest, SixPagesInTabOrderWaitingForApply) {
    ConfigDialog d;
    auto* tabs = d.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::West);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
    EXPECT_EQ(titles,
              (QStringList{"Misc", "Capture", "Decoder", "AVFormat", "AVFilter", "Shader"}));
    // The pages must hold edits back, or the Cancel and Escape tests would find Config already
    // changed.
    for (ConfigPageBase* page : d.pages()) EXPECT_FALSE(page->applyOnUiChange());
    QStringList buttons;
    for (QAbstractButton* b : d.findChild<QDialogButtonBox*>()->buttons()) buttons << b->text();
    // A button box orders its buttons by platform, so only their number is compared.
    EXPECT_EQ(buttons.size(), 4);
    EXPECT_EQ(previewWidth(d)->value(), c.previewWidth());
}

TEST_F(ConfigDialogTest, ApplyAndOkWriteTheFileOnce) {
    // The default list names "HW", which has no item: Apply would drop it.
    c.setDecoderPriorityNames({"FFmpeg"});
    // Built after the priority is set, so that the pages start from the changed list.
    ConfigDialog d;
    d.show();
    {
        KtVoTest::LogCapture log;
        button(d, "Apply")->click();
        // Six pages are applied but the file is written once, not once per page.
        EXPECT_EQ(log.count("sync config to"), 1);
        // 8 is the numeric value of ApplyRole in QDialogButtonBox.
        EXPECT_TRUE(log.contains("QDialogButtonBox clicked role=8"));
        EXPECT_TRUE(log.contains("QDialogButtonBox ApplyRole clicked"));
    }
    EXPECT_TRUE(d.isVisible());
    const QByteArray applied = readAll(settingsFile());
    ASSERT_FALSE(applied.isEmpty());
    {
        KtVoTest::LogCapture log;
        button(d, "Ok")->click();
        EXPECT_EQ(log.count("sync config to"), 1);
    }
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Ok applies the same values again, so the file has to stay identical to the byte.
    EXPECT_EQ(readAll(settingsFile()), applied);

    // An edit reaches Config through Apply.
    d.show();
    previewWidth(d)->setValue(123);
    EXPECT_NE(c.previewWidth(), 123);
    button(d, "Apply")->click();
    EXPECT_EQ(c.previewWidth(), 123);
}

TEST_F(ConfigDialogTest, CancelRestoresAndWritesNothing) {
    ConfigDialog d;
    d.show();
    const int stored = c.previewWidth();
    previewWidth(d)->setValue(stored + 5);
    KtVoTest::LogCapture log;
    button(d, "Cancel")->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // The dialog object survives the click, so the control can be read after closing: it is back
    // at Config's value.
    EXPECT_EQ(previewWidth(d)->value(), stored);
    EXPECT_EQ(log.count("sync config to"), 0);
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(ConfigDialogTest, ResetWithAnUndeletableFileWarnsAndRefreshes) {
    c.setPreviewWidth(321);
    ConfigDialog d;
    d.show();
    // Three values are now in play: 321 in Config, 50 in the control and 160 as the default.
    // Finding 321 in both places below shows that the failed reset left Config alone and still
    // refreshed the page.
    previewWidth(d)->setValue(50);
    // A folder where the file should be cannot be removed.
    QFile::remove(settingsFile());
    ASSERT_TRUE(QDir().mkpath(settingsFile() + "/inside"));
    KtVoTest::LogCapture log;
    button(d, "Reset")->click();
    EXPECT_TRUE(log.contains("QDialogButtonBox ResetRole clicked"));
    EXPECT_TRUE(log.contains("Failed to remove config file"));
    EXPECT_EQ(c.previewWidth(), 321);
    EXPECT_EQ(previewWidth(d)->value(), 321);
    EXPECT_TRUE(d.isVisible());
}

// Escape rejects the dialog without going through the Cancel button, so the pages are not told to
// restore. The edit stays in the control and never reaches Config.
TEST_F(ConfigDialogTest, EscapeRejectsWithoutRestoring) {
    ConfigDialog d;
    d.show();
    const int stored = c.previewWidth();
    previewWidth(d)->setValue(stored + 7);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(previewWidth(d)->value(), stored + 7);
    EXPECT_EQ(c.previewWidth(), stored);
}

// In a child: the dialog lives until exit and keeps following Config.
TEST_F(ConfigDialogTest, DisplayShowsTheOneDialog) {
    // The parent run starts this same test again in a child process and judges it by its exit code
    // and output. The child has the role set, skips this block and runs the checks below.
    if (KtVoTest::childRole() != "display") {
        const auto child =
            KtVoTest::runChild("ConfigDialogTest.DisplayShowsTheOneDialog", "display");
        ASSERT_TRUE(child.finished);
        EXPECT_EQ(child.exitCode, 0) << child.out.toStdString();
        // A filter that matches no test also exits with 0, so the output has to report one passed
        // test.
        EXPECT_TRUE(child.out.contains("[  PASSED  ] 1 test")) << child.out.toStdString();
        return;
    }
    EXPECT_EQ(ConfigDialog::displayed(), nullptr);
    ConfigDialog::display();
    ConfigDialog* first = ConfigDialog::displayed();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->parent(), nullptr);
    previewWidth(*first)->setValue(99);
    // Closing must only hide the dialog, since the same pointer is used again below.
    first->close();
    // The next display shows the same dialog as it was left.
    ConfigDialog::display();
    EXPECT_EQ(ConfigDialog::displayed(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(previewWidth(*first)->value(), 99);
    first->hide();
}
