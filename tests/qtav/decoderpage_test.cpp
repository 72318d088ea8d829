// The decoder page with three extra registered decoders: the items' order and
// checks, the moves and the two process-wide id lists, Apply, the re-sort on
// a Config change, selection and the property forms.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "config.h"
#include "decoderconfigpage.h"
#include "qtav_testcontrol.h"
#include "qtav_videodecoder.h"
#include "qtavtest.h"

using namespace QtAVTest;
using Ids = QVector<QtAV::VideoDecoderId>;

namespace {

class TestDecoder : public QtAV::VideoDecoder {
    Q_OBJECT
    Q_PROPERTY(int threads MEMBER m_threads)
    Q_PROPERTY(QString detail_threads READ detailThreads)
public:
    TestDecoder(QtAV::VideoDecoderId id, const QString& name) : m_id(id), m_name(name) {}
    QtAV::VideoDecoderId id() const override { return m_id; }
    QString name() const override { return m_name; }
    QString description() const override { return m_name + " test decoder"; }
    QString detailThreads() const { return "threads of " + m_name; }
    int m_threads = 2;

private:
    QtAV::VideoDecoderId m_id;
    QString m_name;
};

class DecoderPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSettings();
        DecoderConfigPage::resetIdListsForTesting();
        ffmpeg = QtAV::VideoDecoderId_FFmpeg;
        a = add("A");
        b = add("B");
        cc = add("C");
    }
    void TearDown() override {
        DecoderConfigPage::resetIdListsForTesting();
        resetSettings();
    }
    static QtAV::VideoDecoderId add(const char* name, bool makes = true) {
        auto id = std::make_shared<QtAV::VideoDecoderId>(0);
        const QString n = QString::fromLatin1(name);
        *id = QtAV::TestControl::registerDecoder(name, [id, n, makes]() -> QtAV::VideoDecoder* {
            return makes ? new TestDecoder(*id, n) : nullptr;
        });
        return *id;
    }
    static QStringList names(const DecoderConfigPage& page) {
        QStringList out;
        for (auto* item : page.items()) out << item->name() + (item->isChecked() ? "+" : "");
        return out;
    }
    // The item box's order, which must follow the list's.
    static QStringList boxNames(DecoderConfigPage& page) {
        QStringList out;
        QVBoxLayout* layout = nullptr;
        for (auto* l : page.findChildren<QVBoxLayout*>())
            if (l->indexOf(page.items().first()) >= 0) layout = l;
        if (!layout) return out;
        for (int i = 0; i < layout->count(); ++i)
            if (auto* item = qobject_cast<DecoderItemWidget*>(layout->itemAt(i)->widget()))
                out << item->name();
        return out;
    }
    static DecoderItemWidget* item(DecoderConfigPage& page, const QString& name) {
        for (auto* i : page.items())
            if (i->name() == name) return i;
        return nullptr;
    }
    static void select(DecoderConfigPage& page, const QString& name) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(item(page, name), &press);
    }
    static void click(DecoderConfigPage& page, const char* button) {
        page.findChild<QToolButton*>(button)->click();
    }
    Config& c = Config::instance();
    QtAV::VideoDecoderId ffmpeg = 0, a = 0, b = 0, cc = 0;
};

}  // namespace

TEST_F(DecoderPageTest, StoredNamesFirstThenRegistryOrder) {
    c.setDecoderPriorityNames({"C", "FFmpeg", "nothere", "C"});
    DecoderConfigPage page;
    EXPECT_EQ(page.name(), "Decoder");
    EXPECT_EQ(names(page), (QStringList{"C+", "FFmpeg+", "A", "B"}));
    EXPECT_EQ(boxNames(page), (QStringList{"C", "FFmpeg", "A", "B"}));
    // The stored list as ids, duplicates kept, the unknown name dropped.
    EXPECT_EQ(DecoderConfigPage::priorityIds(), (Ids{cc, ffmpeg, cc}));
    EXPECT_TRUE(DecoderConfigPage::displayOrderIds().isEmpty());
    // The first applyToUi leaves the items as built.
    page.applyToUi();
    EXPECT_EQ(names(page), (QStringList{"C+", "FFmpeg+", "A", "B"}));
    const QVariantHash options = page.videoDecoderOptions();
    EXPECT_EQ(options.value("A").toHash().value("threads").toInt(), 2);
    EXPECT_TRUE(options.value("FFmpeg").toHash().isEmpty());
}

TEST_F(DecoderPageTest, MovesAtTheEndsOrUnselectedDoNothing) {
    c.setDecoderPriorityNames({"FFmpeg"});
    DecoderConfigPage page;
    QSignalSpy stored(&c, &Config::decoderPriorityNamesChanged);
    const QStringList before = names(page);
    click(page, "up");
    click(page, "down");
    select(page, "FFmpeg");
    click(page, "up");
    select(page, "C");
    click(page, "down");
    EXPECT_EQ(names(page), before);
    EXPECT_TRUE(DecoderConfigPage::displayOrderIds().isEmpty());
    EXPECT_EQ(stored.count(), 0);
}

TEST_F(DecoderPageTest, AMoveTakesConfigsEnabledSetNotTheBoxes) {
    c.setDecoderPriorityNames({"FFmpeg", "B"});
    DecoderConfigPage page;
    page.setApplyOnUiChange(false);
    EXPECT_EQ(names(page), (QStringList{"FFmpeg+", "B+", "A", "C"}));
    // A check not applied: the box state follows it, Config does not.
    item(page, "A")->setChecked(true);
    EXPECT_EQ(DecoderConfigPage::priorityIds(), (Ids{ffmpeg, b, a}));
    EXPECT_EQ(c.decoderPriorityNames(), (QStringList{"FFmpeg", "B"}));
    select(page, "C");
    click(page, "up");
    EXPECT_EQ(names(page), (QStringList{"FFmpeg+", "B+", "C", "A+"}));
    EXPECT_EQ(boxNames(page), (QStringList{"FFmpeg", "B", "C", "A"}));
    EXPECT_EQ(DecoderConfigPage::displayOrderIds(), (Ids{ffmpeg, b, cc, a}));
    EXPECT_EQ(DecoderConfigPage::priorityIds(), (Ids{ffmpeg, b}));
    select(page, "FFmpeg");
    click(page, "down");
    EXPECT_EQ(boxNames(page), (QStringList{"B", "FFmpeg", "C", "A"}));
    EXPECT_EQ(DecoderConfigPage::priorityIds(), (Ids{b, ffmpeg}));
    EXPECT_EQ(c.decoderPriorityNames(), (QStringList{"FFmpeg", "B"}));

    // With apply-on-change the move writes Config's set in the new order.
    page.setApplyOnUiChange(true);
    click(page, "up");
    EXPECT_EQ(c.decoderPriorityNames(), (QStringList{"FFmpeg", "B"}));
    // ... and so does a check.
    item(page, "C")->setChecked(true);
    EXPECT_EQ(c.decoderPriorityNames(), (QStringList{"FFmpeg", "B", "C", "A"}));
}

TEST_F(DecoderPageTest, ApplyWritesTheCheckedOrderThenShowsRegistryOrder) {
    c.setDecoderPriorityNames({"FFmpeg", "A"});
    DecoderConfigPage page;
    page.setApplyOnUiChange(false);
    select(page, "A");
    click(page, "up");
    item(page, "C")->setChecked(true);
    EXPECT_EQ(names(page), (QStringList{"A+", "FFmpeg+", "B", "C+"}));
    page.apply();
    EXPECT_EQ(c.decoderPriorityNames(), (QStringList{"A", "FFmpeg", "C"}));
    EXPECT_EQ(names(page), (QStringList{"FFmpeg+", "A+", "B", "C+"}));
    EXPECT_EQ(boxNames(page), (QStringList{"FFmpeg", "A", "B", "C"}));
    EXPECT_EQ(DecoderConfigPage::displayOrderIds(), (Ids{ffmpeg, a, b, cc}));
    EXPECT_EQ(DecoderConfigPage::priorityIds(), (Ids{a, ffmpeg, cc}));
    // Cancel re-applies the lists; nothing moves now.
    page.cancel();
    EXPECT_EQ(names(page), (QStringList{"FFmpeg+", "A+", "B", "C+"}));
}

TEST_F(DecoderPageTest, AnIdThatMakesNoDecoderIsSkippedAndStopsTheWalk) {
    const QtAV::VideoDecoderId none = add("Z", false);
    ASSERT_NE(none, 0);
    c.setDecoderPriorityNames({"C"});
    DecoderConfigPage page;
    EXPECT_EQ(names(page), (QStringList{"C+", "FFmpeg", "A", "B"}));
    // Registry order is FFmpeg, A, B, C, Z: the walk places all four, then stops at Z.
    c.setDecoderPriorityNames({"B"});
    EXPECT_EQ(names(page), (QStringList{"FFmpeg", "A", "B+", "C"}));

    // Registered between, Z stops the walk before the later names.
    QtAV::TestControl::unregisterExtraDecoders();
    a = add("A");
    add("Y", false);
    b = add("B");
    cc = add("C");
    c.setDecoderPriorityNames({"C"});
    // FFmpeg and A are placed, then Y has no item: B keeps its check and C,
    // now the enabled one, stays unchecked.
    EXPECT_EQ(names(page), (QStringList{"FFmpeg", "A", "B+", "C"}));
    EXPECT_EQ(DecoderConfigPage::priorityIds(), (Ids{cc}));
}

TEST_F(DecoderPageTest, SelectionHighlightAndPropertyForms) {
    DecoderConfigPage page;
    DecoderItemWidget* first = item(page, "A");
    DecoderItemWidget* second = item(page, "B");
    select(page, "A");
    EXPECT_TRUE(first->isSelected());
    // Pressing a check box selects its item too.
    QTest::mousePress(second->findChild<QCheckBox*>(), Qt::LeftButton);
    QTest::mouseRelease(second->findChild<QCheckBox*>(), Qt::LeftButton);
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(first->isSelected());
    select(page, "B");
    EXPECT_TRUE(second->isSelected());

    // "+" shows the form and becomes "-"; again hides it.
    QWidget* form = first->editorWidget();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isHidden());
    auto* threads = form->findChild<QSpinBox*>("threads");
    ASSERT_NE(threads, nullptr);
    EXPECT_EQ(threads->toolTip(), "threads of A");
    auto* expand = first->findChild<QToolButton*>("expand");
    expand->click();
    EXPECT_FALSE(form->isHidden());
    EXPECT_EQ(expand->text(), "-");
    expand->click();
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(expand->text(), "+");
    threads->setValue(7);
    EXPECT_EQ(first->options().value("threads").toInt(), 7);
    // FFmpeg has no property besides objectName: an empty form.
    QWidget* empty = item(page, "FFmpeg")->editorWidget();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->findChildren<QWidget*>().isEmpty());
}

#include "decoderpage_test.moc"
