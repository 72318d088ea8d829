// The access code that lifts the basic page.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "supporttooltest.h"

using namespace SupportToolTest;

namespace {

class SupportToolAccessCode : public Fixture {
protected:
    QLineEdit* field(KtVoSupportTool* w) { return controlAt<QLineEdit>(cover(w), 20, 380); }
    QPushButton* enter(KtVoSupportTool* w) { return controlAt<QPushButton>(cover(w), 195, 380); }
    // Types `code` into the field and presses Return (or clicks "进入").
    void submit(KtVoSupportTool* w, const QString& code, bool click) {
        QLineEdit* edit = field(w);
        QTest::keyClicks(edit, code);
        EXPECT_EQ(edit->text(), code);
        if (click)
            enter(w)->click();
        else
            QTest::keyClick(edit, Qt::Key_Return);
    }
};

}  // namespace

TEST_F(SupportToolAccessCode, CodesUnlockAndTheFieldEmpties) {
    for (bool click : {false, true}) {
        SCOPED_TRACE(click ? "clicked" : "Return");
        {
            auto w = makeWindow();
            w->show();
            QWidget* basic = cover(w.get());
            ASSERT_NE(basic, nullptr);
            for (const char* code : {"PELV", "Hujo", "pel", "pelv ", " hujo", "", "pelvhujo"}) {
                SCOPED_TRACE(code);
                submit(w.get(), code, click);
                EXPECT_TRUE(basic->isVisible());
                EXPECT_TRUE(field(w.get())->text().isEmpty());
            }
        }
        for (const char* code : {"pelv", "hujo"}) {
            SCOPED_TRACE(code);
            auto w = makeWindow();
            w->show();
            QWidget* basic = cover(w.get());
            submit(w.get(), code, click);
            EXPECT_TRUE(basic->isHidden());
            EXPECT_TRUE(field(w.get())->text().isEmpty());
        }
    }
    EXPECT_TRUE(m_boxes->boxes.isEmpty());
}

TEST_F(SupportToolAccessCode, UnlockedStaysUnlocked) {
    auto w = makeWindow();
    w->show();
    QWidget* basic = cover(w.get());
    submit(w.get(), "PELV", false);
    EXPECT_FALSE(basic->isHidden());
    submit(w.get(), "hujo", false);
    EXPECT_TRUE(basic->isHidden());
    for (const char* code : {"wrong", "pelv", ""}) {
        QMetaObject::invokeMethod(w.get(), "onBtEnterClicked");
        field(w.get())->setText(code);
        QMetaObject::invokeMethod(w.get(), "onBtEnterClicked");
        EXPECT_TRUE(basic->isHidden());
        EXPECT_TRUE(field(w.get())->text().isEmpty());
    }
}

TEST_F(SupportToolAccessCode, FieldHidesTheCodeAndHasTheFocus) {
    auto w = makeWindow();
    QLineEdit* edit = field(w.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->size(), QSize(120, 30));
    EXPECT_EQ(w->focusWidget(), edit);
    EXPECT_EQ(enter(w.get())->text(), "进入");
}

TEST_F(SupportToolAccessCode, CodesComeFromTheToolSettings) {
    writeFile(m_program + "/KtVoSupportTool.ini", "[access]\ncodes=alpha, beta\n");
    for (const char* code : {"alpha", "beta"}) {
        SCOPED_TRACE(code);
        auto w = makeWindow();
        w->show();
        for (const char* refused : {"pelv", "hujo", "ALPHA"}) {
            submit(w.get(), refused, false);
            EXPECT_FALSE(cover(w.get())->isHidden()) << refused;
        }
        submit(w.get(), code, false);
        EXPECT_TRUE(cover(w.get())->isHidden());
    }
    // An empty list falls back to the defaults; an empty code never matches.
    writeFile(m_program + "/KtVoSupportTool.ini", "[access]\ncodes=\n");
    auto w = makeWindow();
    w->show();
    submit(w.get(), "", false);
    EXPECT_FALSE(cover(w.get())->isHidden());
    submit(w.get(), "pelv", false);
    EXPECT_TRUE(cover(w.get())->isHidden());
}
