// The property editor over a test object with every kind of property: the
// value map, the controls it builds and what a user's change stores.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSize>
#include <QSpinBox>
#include <QToolButton>

#include <memory>

#include "logcapture.h"
#include "propertyeditor.h"

namespace {

// Fills a PropertyEditor from a sample object, builds its form, works the controls as a user would
// and reads the outcome back from values(). Data runs one way: readProperties() loads the map,
// buildUi() makes controls named after the properties, and a changed control stores into the map
// under its own object name. Reading has to come first, since an editor that has read nothing
// builds no form. The checks look at the editor's map, not at the members of the object it was
// read from.
class Sample : public QObject {
    Q_OBJECT
public:
    // The values have gaps so that a key's value and its position cannot be mistaken for each
    // other: ModeB is 5 at position 1, ModeC is 9 at position 2.
    enum Mode { ModeA = 1, ModeB = 5, ModeC = 9 };
    Q_ENUM(Mode)
    enum Feature { NoFeature = 0, Fast = 1, Small = 2, Safe = 4 };
    Q_DECLARE_FLAGS(Features, Feature)
    Q_FLAG(Features)

    Q_PROPERTY(Features features READ features WRITE setFeatures)
    Q_PROPERTY(Mode mode MEMBER m_mode)
    Q_PROPERTY(int threads MEMBER m_threads)
    Q_PROPERTY(int negative MEMBER m_negative)
    Q_PROPERTY(uint count MEMBER m_count)
    Q_PROPERTY(double ratio MEMBER m_ratio)
    Q_PROPERTY(bool enabled MEMBER m_enabled)
    Q_PROPERTY(QString label MEMBER m_label)
    Q_PROPERTY(QString version READ version)
    Q_PROPERTY(QSize size MEMBER m_size)
    // Describes "threads"; also a property of its own.
    Q_PROPERTY(QString detail_threads READ detailThreads)

    Features features() const { return m_features; }
    void setFeatures(Features f) { m_features = f; }
    QString version() const { return "1.2"; }
    // Turns up twice in the checks: as the detail line under threads in the help text and as the
    // tooltip of its spin box.
    QString detailThreads() const { return "decoding threads"; }

    Features m_features = Fast;
    Mode m_mode = ModeB;
    // Above what the spin box shows, which stops at 99; m_negative lies below its lower end of 0.
    // Both tell the shown number from the stored one.
    int m_threads = 200;
    int m_negative = -1;
    uint m_count = 3;
    double m_ratio = 0.25;
    bool m_enabled = true;
    QString m_label = "hi";
    QSize m_size = QSize(4, 3);
};

// Declares no property, which leaves the inherited objectName, a name the editor leaves out.
class Bare : public QObject {
    Q_OBJECT
};

// A miss is recorded without ending the test, and the null goes back to the caller, where
// qobject_cast passes it through as null.
QWidget* control(QWidget* form, const char* name) {
    QWidget* w = form->findChild<QWidget*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

}  // namespace

TEST(PropertyEditorTest, ReadsEveryKindIntoTheMap) {
    Sample s;
    // A non-empty name shows that objectName is left out by rule and not for want of a value.
    s.setObjectName("sample");
    PropertyEditor editor;
    editor.readProperties(&s);
    const QVariantHash v = editor.values();
    EXPECT_FALSE(v.contains("objectName"));
    EXPECT_EQ(v.value("features"), QVariant(1));
    EXPECT_EQ(v.value("mode"), QVariant(5));
    EXPECT_EQ(v.value("threads").toInt(), 200);
    EXPECT_EQ(v.value("size").toSize(), QSize(4, 3));
    EXPECT_EQ(v.value("version").toString(), "1.2");

    const QString help = editor.helpText();
    EXPECT_FALSE(help.contains("objectName"));
    EXPECT_TRUE(help.contains("  * features: flag NoFeature=0,Fast=1,Small=2,Safe=4\n"));
    EXPECT_TRUE(help.contains("  * mode: enum ModeA=1,ModeB=5,ModeC=9\n"));
    EXPECT_TRUE(help.contains("  * threads: int\n    > property detail: decoding threads\n"));
    EXPECT_TRUE(help.contains("  * ratio: real\n"));
    EXPECT_TRUE(help.contains("  * label: text\n"));
    EXPECT_TRUE(help.contains("  * enabled: bool\n"));
    // A type the help has no word for keeps its line, with nothing after the colon and space. uint
    // falls here too, although it gets a spin box like int.
    EXPECT_TRUE(help.contains("  * size: \n"));
    EXPECT_TRUE(help.contains("  * count: \n"));

    // A null object only empties the editor.
    editor.readProperties(nullptr);
    EXPECT_TRUE(editor.values().isEmpty());
    // No form comes back although a real object is passed: what was last read decides, not the
    // argument.
    EXPECT_EQ(editor.buildUi(&s), nullptr);
    EXPECT_EQ(editor.helpText(), QString());
}

TEST(PropertyEditorTest, BuildsControlsAndStoresChanges) {
    Sample s;
    PropertyEditor editor;
    EXPECT_EQ(editor.buildUi(&s), nullptr);  // nothing read yet
    editor.readProperties(&s);
    std::unique_ptr<QWidget> form(editor.buildUi(&s));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parent(), nullptr);

    // Out-of-range numbers show clamped and stay in the map until edited.
    auto* threads = qobject_cast<QSpinBox*>(control(form.get(), "threads"));
    auto* negative = qobject_cast<QSpinBox*>(control(form.get(), "negative"));
    ASSERT_TRUE(threads && negative);
    EXPECT_EQ(threads->value(), 99);
    EXPECT_EQ(negative->value(), 0);
    EXPECT_EQ(threads->toolTip(), "decoding threads");
    // Building the form must not write the clamped number back, or merely opening the editor would
    // turn 200 into 99.
    EXPECT_EQ(editor.values().value("threads").toInt(), 200);
    EXPECT_EQ(editor.values().value("negative").toInt(), -1);
    KtVoTest::LogCapture log;
    threads->setValue(12);
    EXPECT_EQ(editor.values().value("threads").toInt(), 12);
    EXPECT_TRUE(log.contains(">>>"));
    EXPECT_TRUE(qobject_cast<QSpinBox*>(control(form.get(), "count")) != nullptr);

    auto* ratio = qobject_cast<QDoubleSpinBox*>(control(form.get(), "ratio"));
    ASSERT_NE(ratio, nullptr);
    ratio->setValue(1.5);
    EXPECT_DOUBLE_EQ(editor.values().value("ratio").toDouble(), 1.5);

    auto* enabled = qobject_cast<QCheckBox*>(control(form.get(), "enabled"));
    ASSERT_NE(enabled, nullptr);
    EXPECT_TRUE(enabled->isChecked());
    enabled->click();
    EXPECT_EQ(editor.values().value("enabled"), QVariant(false));

    // Writable text is a line edit; read-only text a label that never stores.
    auto* label = qobject_cast<QLineEdit*>(control(form.get(), "label"));
    ASSERT_NE(label, nullptr);
    label->setText("new");
    EXPECT_EQ(editor.values().value("label").toString(), "new");
    auto* version = qobject_cast<QLabel*>(control(form.get(), "version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), "1.2");

    // A size has no text form: an empty line edit whose typing stores text.
    auto* size = qobject_cast<QLineEdit*>(control(form.get(), "size"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->text(), QString());
    size->setText("8x6");
    // The entry changes type here, from QSize to QString: the typed text is stored as it stands
    // and not parsed into a size.
    EXPECT_EQ(editor.values().value("size"), QVariant(QString("8x6")));

    // The enumeration: items by key, the current one by value.
    auto* mode = qobject_cast<QComboBox*>(control(form.get(), "mode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->count(), 3);
    EXPECT_EQ(mode->currentText(), "ModeB");
    // Position 2 is ModeC, and what reaches the map is its value 9.
    mode->setCurrentIndex(2);
    EXPECT_EQ(editor.values().value("mode"), QVariant(9));
}

// The stored number is followed through the menu, whose actions stand in key order. It starts at 1
// (Fast); triggering the 0 key twice, on and off, leaves 1; Safe adds 4 to give 5; Safe again
// returns to 1; Fast then leaves 0.
TEST(PropertyEditorTest, FlagsMenu) {
    Sample s;
    PropertyEditor editor;
    editor.readProperties(&s);
    std::unique_ptr<QWidget> form(editor.buildUi(&s));
    auto* button = qobject_cast<QToolButton*>(control(form.get(), "features"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "features");
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    // A 0 key is never checked, and toggling it changes nothing.
    EXPECT_FALSE(actions.at(0)->isChecked());
    EXPECT_TRUE(actions.at(1)->isChecked());
    EXPECT_FALSE(actions.at(2)->isChecked());
    actions.at(0)->trigger();
    EXPECT_EQ(editor.values().value("features").toInt(), 1);
    actions.at(0)->trigger();
    EXPECT_EQ(editor.values().value("features").toInt(), 1);
    actions.at(3)->trigger();
    EXPECT_EQ(editor.values().value("features").toInt(), 5);
    actions.at(3)->trigger();
    // Unchecking the only set flag stores 0.
    actions.at(1)->trigger();
    EXPECT_EQ(editor.values().value("features").toInt(), 0);
}

TEST(PropertyEditorTest, EnumValuesGivenAsTextOrUnknownNumbers) {
    Sample s;
    struct Row {
        QVariant given;
        int index;  // the combo's current index
    };
    // Text is matched against the keys and a number against the values. Text that matches no key
    // ends at the first item, while a number that matches no value, such as 7, leaves the combo
    // with no current item.
    const Row rows[] = {{QVariant(QString("ModeC")), 2},
                        {QVariant(QString("nokey")), 0},
                        {QVariant(7), -1},
                        {QVariant(1), 0}};
    for (const Row& r : rows) {
        PropertyEditor editor;
        editor.readProperties(&s);
        // Values are merged into the names already read, so this must follow readProperties(); a
        // name the map lacks is dropped.
        editor.setValues({{"mode", r.given}, {"notAProperty", 3}});
        EXPECT_FALSE(editor.values().contains("notAProperty"));
        std::unique_ptr<QWidget> form(editor.buildUi(&s));
        auto* mode = qobject_cast<QComboBox*>(control(form.get(), "mode"));
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->currentIndex(), r.index) << r.given.toString().toStdString();
    }
}

TEST(PropertyEditorTest, ChangesOutsideTheMapAreIgnoredUnlogged) {
    Sample s;
    PropertyEditor editor;
    editor.readProperties(&s);
    std::unique_ptr<QWidget> form(editor.buildUi(&s));
    auto* label = qobject_cast<QLineEdit*>(control(form.get(), "label"));
    ASSERT_NE(label, nullptr);
    // A control renamed "objectName" reports a name the map does not hold.
    label->setObjectName("objectName");
    KtVoTest::LogCapture log;
    label->setText("ignored");
    EXPECT_FALSE(editor.values().contains("objectName"));
    EXPECT_EQ(editor.values().value("label").toString(), "hi");
    EXPECT_FALSE(log.contains(">>>"));
    // After reading another object, old controls store only the names it has.
    Bare bare;
    editor.readProperties(&bare);
    auto* threads = qobject_cast<QSpinBox*>(control(form.get(), "threads"));
    // The box shows 99, the clamped 200, so 5 is a real change and its signal does fire; the map
    // of the new object has no such name to store it under.
    threads->setValue(5);
    EXPECT_TRUE(editor.values().isEmpty());
}

TEST(PropertyEditorTest, ObjectNameAloneGivesAnEmptyForm) {
    Bare bare;
    PropertyEditor editor;
    editor.readProperties(&bare);
    // The map is as empty here as after reading a null object, yet a form is built: having read an
    // object is what counts, even one that offers nothing to edit.
    std::unique_ptr<QWidget> form(editor.buildUi(nullptr));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(editor.helpText(), QString());
}

#include "propertyeditor_test.moc"
