// The two pages: positions, sizes, texts and styles of the controls.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

#include "supporttooltest.h"

using namespace SupportToolTest;

namespace {

// Checks the geometry, texts and styles of the window and its two pages. A page is described as a
// table of rows, and checkPage looks up the control of each row by the exact position of its
// top-left corner, so a moved control shows up as a null pointer. Both pages use the same
// coordinates: the advanced controls are direct children of the window, the basic ones are
// children of a cover widget that starts at the window's origin. The lookup sees direct children
// alone, which keeps the two apart.
class SupportToolLayout : public Fixture {};

// One expected line of a page. y is the top edge of both the label at x 20 and the control at x
// 195. items is read for Combo and Button, min and max for Spin, so a row can leave out what its
// kind does not use.
struct Row {
    int y;
    QString label;  // empty: no label
    enum Kind { Combo, Button, Spin, Edit } kind;
    QStringList items;  // combo items, or the button text
    int min = 0, max = 0;
};

// A failed ASSERT returns from this function alone: the remaining rows go unchecked, while the
// calling test carries on after the call. The trace names the row by y and label, because the
// failing line is the same for all rows.
void checkPage(QWidget* page, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(QString("y=%1 %2").arg(row.y).arg(row.label).toStdString());
        if (!row.label.isEmpty()) {
            auto* label = controlAt<QLabel>(page, 20, row.y);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), row.label);
            EXPECT_EQ(label->size(), QSize(170, 30));
            // alignment() is a set of flags, so the vertical part is tested by itself and the
            // horizontal part is left open.
            EXPECT_TRUE(label->alignment() & Qt::AlignVCenter);
            EXPECT_EQ(label->styleSheet(), "QLabel{font-size:16px;color:#446399;}");
        }
        QWidget* control = nullptr;
        switch (row.kind) {
            case Row::Combo: {
                auto* combo = controlAt<QComboBox>(page, 195, row.y);
                ASSERT_NE(combo, nullptr);
                QStringList items;
                // The items are gathered into a list so that one comparison covers their number,
                // order and text.
                for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
                EXPECT_EQ(items, row.items);
                EXPECT_NE(qobject_cast<QListView*>(combo->view()), nullptr);
                EXPECT_TRUE(combo->styleSheet().contains("image:url(:/res/images/down_arrow.png)"));
                EXPECT_TRUE(combo->styleSheet().contains("#446399"));
                control = combo;
                break;
            }
            case Row::Button: {
                auto* button = controlAt<QPushButton>(page, 195, row.y);
                ASSERT_NE(button, nullptr);
                // value(0) gives an empty string for a row without items, where an index access
                // would be out of range.
                EXPECT_EQ(button->text(), row.items.value(0));
                EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
                EXPECT_TRUE(
                    button->styleSheet().startsWith("QPushButton{border: 1px solid #446399;"));
                control = button;
                break;
            }
            case Row::Spin: {
                auto* spin = controlAt<QSpinBox>(page, 195, row.y);
                ASSERT_NE(spin, nullptr);
                EXPECT_EQ(spin->minimum(), row.min);
                EXPECT_EQ(spin->maximum(), row.max);
                EXPECT_EQ(spin->styleSheet(), "QSpinBox{font-size:16px;color:#446399;}");
                control = spin;
                break;
            }
            case Row::Edit:
                // The line edit stands in the label column at x 20, so its row carries no label.
                // That is how it can share y 380 with a button at x 195.
                control = controlAt<QLineEdit>(page, 20, row.y);
                ASSERT_NE(control, nullptr);
                break;
        }
        // The line edit does not follow the common control size, so its size is left out.
        if (row.kind != Row::Edit) {
            EXPECT_EQ(control->size(), QSize(150, 30));
        }
    }
}

}  // namespace

TEST_F(SupportToolLayout, WindowAndForm) {
    auto w = makeWindow();
    EXPECT_EQ(w->windowTitle(), "KtVoSupportTool");
    // Equal minimum, maximum and current sizes mean that the user cannot resize the window.
    EXPECT_EQ(w->size(), QSize(370, 580));
    EXPECT_EQ(w->minimumSize(), QSize(370, 580));
    EXPECT_EQ(w->maximumSize(), QSize(370, 580));
    EXPECT_NE(w->findChild<QMenuBar*>("menuBar"), nullptr);
    EXPECT_NE(w->findChild<QToolBar*>("mainToolBar"), nullptr);
    EXPECT_NE(w->findChild<QWidget*>("centralWidget"), nullptr);
    EXPECT_NE(w->findChild<QStatusBar*>("statusBar"), nullptr);

    // The index comparison below relies on Qt's stacking order: among siblings, a later child is
    // drawn above an earlier one.
    QWidget* basic = cover(w.get());
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->styleSheet(), "QWidget{background-color:rgb(240,240,240);}");
    // The cover lies above every control of the advanced page.
    EXPECT_EQ(w->children().indexOf(basic) >
                  w->children().indexOf(controlAt<QComboBox>(w.get(), 195, 20)),
              true);
    // childAt() skips hidden widgets, so the window has to be shown before the hit tests.
    w->show();
    // The point lies in both the basic button (x 195 to 345, y 20 to 50) and the advanced combo
    // box at the same place. Getting the button proves that the cover is on top.
    EXPECT_EQ(w->childAt(270, 35), controlAt<QPushButton>(basic, 195, 20));
    // x 360 is right of the control column, which ends at 345, so the cover itself is hit.
    EXPECT_EQ(w->childAt(360, 500), basic);

    // The style sheet checks compare the image path as text. Loading the image shows that the
    // resource is linked in and can be decoded.
    const QImage arrow(":/res/images/down_arrow.png");
    EXPECT_FALSE(arrow.isNull());
}

TEST_F(SupportToolLayout, AdvancedPage) {
    auto w = makeWindow();
    // The window itself is passed as the page, as it is the parent of the advanced controls.
    checkPage(w.get(), {
                           {20, "切换登录身份:", Row::Combo, {"老师", "学生"}},
                           {60, "切换软件环境:", Row::Combo, {"FAT", "UAT", "GRAY", "PRO"}},
                           {100, "使用Qt自缩放:", Row::Combo, {"打开", "关闭"}},
                           {140, "渲染模式:", Row::Combo, {"QT默认", "OpenGLES", "SoftwareOpenGL"}},
                           {180, "使用系统代理:", Row::Combo, {"默认", "使用", "不使用"}},
                           {220, "板书优化(仅webengine):", Row::Combo, {"使用", "不使用"}},
                           {260, "Cef渲染帧率(默认30):", Row::Spin, {}, 10, 60},
                       });
}

TEST_F(SupportToolLayout, BasicPage) {
    auto w = makeWindow();
    QWidget* basic = cover(w.get());
    ASSERT_NE(basic, nullptr);
    // Positions are relative to the cover. As its origin is the window's origin, they read the
    // same as window positions.
    checkPage(basic, {
                         {20, "打开配置文件目录:", Row::Button, {"打开"}},
                         {60, "打开录制文件目录:", Row::Button, {"打开"}},
                         {100, "清除浏览器缓存:", Row::Button, {"清除"}},
                         {140,
                          "自定义缩放系数:",
                          Row::Combo,
                          {"默认", "1.0", "1.2", "1.5", "1.7", "2.0", "2.2", "2.5"}},
                         {180, "录制使用兼容模式:", Row::Combo, {"使用", "不使用"}},
                         {220, "录制麦克风降噪:", Row::Combo, {"使用", "不使用"}},
                         {260, "录制FPS(0:使用默认值):", Row::Spin, {}, 0, 60},
                         {300, "板书消息优化(建议开启):", Row::Combo, {"使用", "不使用"}},
                         {340, "罗博笔迹优化:", Row::Combo, {"使用", "不使用"}},
                         {380, "", Row::Edit, {}},
                         {380, "", Row::Button, {"进入"}},
                     });
    // Hiding the cover takes every basic control with it.
    basic->hide();
    for (QWidget* child : basic->findChildren<QWidget*>()) EXPECT_FALSE(child->isVisible());
}
