// The course list of the resource library: its rows by the session's
// documents and media files, its size and scroll bar, the transcoding tag,
// the icons by name ending, what a click tells (and tracks), the current
// document and media file, and the page written back into the session.
#include "ccourseitem.h"
#include "ccoursepanel.h"
#include "clientresources.h"
#include "ktstore.h"
#include "palettetest.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <memory>

namespace {

CourseWareForTeacher doc(const char* hash, const char* name, int page = 1, int total = 1) {
    CourseWareForTeacher d;
    d.lesHash = QLatin1String(hash);
    d.name = QString::fromUtf8(name);
    d.page = page;
    d.pageTotal = total;
    d.rawJson = QStringLiteral("{\"lesHash\":\"%1\"}").arg(d.lesHash);
    return d;
}

CourseWareVideo video(int id, const char* name, int status) {
    CourseWareVideo v;
    v.id = id;
    v.fileName = QString::fromUtf8(name);
    v.status = status;
    v.rawJson = QStringLiteral("{\n    \"id\": %1\n}\n").arg(id);
    return v;
}

// The tracked events' parameters by id, the queue emptied.
QList<QPair<QString, QMap<QString, QString>>> takeEvents() {
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QList<QPair<QString, QMap<QString, QString>>> out;
    QList<int> rows;
    for (const TrackEventNode& n : nodes) {
        out.append({n.event.eid(), n.event.params()});
        rows << n.rowId;
    }
    KtStore::instance().clearNodesByIds(rows, true);
    return out;
}

class CoursePanel : public ::testing::Test {
protected:
    void SetUp() override {
        KtVoClientResources::init();
        PaletteTest::startTracking();
        ware() = CourseWareInfo();
        m_anchor = std::make_unique<QPushButton>();
        m_anchor->setGeometry(300, 600, 54, 26);
        m_anchor->show();
        m_panel = std::make_unique<CCoursePanel>();
    }
    void TearDown() override {
        m_panel.reset();
        m_anchor.reset();
        ware() = CourseWareInfo();
        takeEvents();
    }
    static CourseWareInfo& ware() { return CKtVoCore::instance()->m_courseWareInfo; }
    void show() { m_panel->showPanel(m_anchor.get(), nullptr, true); }
    CCourseItem* row(int i) const { return m_panel->rows().value(i); }

    std::unique_ptr<QPushButton> m_anchor;
    std::unique_ptr<CCoursePanel> m_panel;
};

}  // namespace

TEST_F(CoursePanel, RowsAndSizeFollowTheSession) {
    EXPECT_TRUE(m_panel->isHidden());
    EXPECT_TRUE(m_panel->windowFlags() & Qt::Popup);
    EXPECT_EQ(m_panel->objectName(), QStringLiteral("CoursePanel"));
    struct Row {
        int documents;
        QList<int> statuses;  // of the media files
        int rows;
        int height;
        bool scrolls;
    } rows[] = {
        {3, {3, -1}, 4, 190, false},
        {0, {}, 0, 30, false},
        {6, {0, 2, 3, -1}, 9, 290, true},
        {8, {3, 3}, 10, 290, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rows);
        m_panel = std::make_unique<CCoursePanel>();
        ware() = CourseWareInfo();
        for (int i = 0; i < r.documents; ++i)
            ware().documents << doc(QByteArray("d").append(QByteArray::number(i)).constData(),
                                    "课件.pptx");
        int id = 1;
        for (int status : r.statuses) ware().videos << video(id++, "声音.mp3", status);
        show();
        EXPECT_EQ(m_panel->courseWareNum(), r.rows);
        EXPECT_EQ(m_panel->rows().size(), r.rows);
        if (r.rows == 0) continue;
        EXPECT_EQ(m_panel->size(), QSize(235, r.height));
        const QPoint at = m_anchor->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(m_panel->pos(), QPoint(at.x(), at.y() - r.height - 10));
        for (CCourseItem* item : m_panel->rows()) EXPECT_EQ(item->size(), QSize(235, 40));
        ASSERT_NE(m_panel->scrollArea(), nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_panel->scrollArea()->verticalScrollBar()->isVisible(), r.scrolls);
        m_panel->showPanel(m_anchor.get(), nullptr, false);
        EXPECT_TRUE(m_panel->isHidden());
    }
    // Built once: media arriving later are not listed.
    ware().videos << video(99, "later.mp4", 3);
    show();
    EXPECT_EQ(m_panel->rows().size(), 10);
}

// Icons and course types by the name's ending, in any case.
TEST_F(CoursePanel, IconsByNameEnding) {
    ware().documents = {doc("a", "A.PPTX"), doc("b", "b.ppt"), doc("c", "c.Pdf"),
                        doc("d", "d.docx"), doc("e", "")};
    ware().videos = {video(1, "x.MP4", 3), video(2, "y.mp3", 3), video(3, "z.wav", 3)};
    show();
    const int types[] = {0, 0, 1, 4, 4, 3, 2, 4};
    const char* icons[] = {"ppt", "ppt", "pdf", "unknow", "unknow", "mp4", "mp3", "unknow"};
    ASSERT_EQ(m_panel->rows().size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row(i)->courseType(), types[i]);
        EXPECT_TRUE(row(i)->iconButton()->styleSheet().contains(
            QStringLiteral("url(:res/images/uifeatrue/%1.png)").arg(QLatin1String(icons[i]))));
    }
    // The icons are there to draw.
    for (const char* icon : {"ppt", "pdf", "mp3", "mp4", "unknow"})
        EXPECT_FALSE(QPixmap(QStringLiteral(":res/images/uifeatrue/%1.png").arg(icon)).isNull())
            << icon;
    EXPECT_EQ(row(0)->id(), QStringLiteral("a"));
    EXPECT_EQ(row(5)->id(), QStringLiteral("1"));
}

// A media file still transcoding shows the tag and ignores clicks; once done
// the tag goes and the name widens; one of status -1 is hidden.
TEST_F(CoursePanel, TranscodingRows) {
    ware().documents = {doc("a", "a.pptx")};
    ware().videos = {video(4, "v.mp4", 2), video(5, "w.mp3", 3)};
    show();
    CCourseItem* converting = row(1);
    ASSERT_TRUE(converting->isConverting());
    EXPECT_TRUE(converting->convertTag()->isVisibleTo(converting));
    EXPECT_EQ(converting->convertTag()->geometry(), QRect(181, 10, 50, 20));
    EXPECT_FALSE(converting->convertTag()->isWindow());
    EXPECT_EQ(converting->nameArea()->width(), 125);
    QSignalSpy chosen(m_panel.get(), &CCoursePanel::CourseEventChanged);
    converting->click();
    EXPECT_EQ(chosen.size(), 0);
    EXPECT_TRUE(m_panel->isVisible());

    ware().videos[0].status = 3;
    ware().videos[1].status = -1;
    m_panel->refreshVideoStatus();
    EXPECT_FALSE(converting->isConverting());
    EXPECT_FALSE(converting->convertTag()->isVisibleTo(converting));
    EXPECT_EQ(converting->nameArea()->width(), 165);
    EXPECT_TRUE(row(2)->isHidden());
    EXPECT_EQ(m_panel->courseWareNum(), 2);
    EXPECT_EQ(m_panel->size(), QSize(235, 110));
    // A media file whose id is 0 touches no document's row.
    ware().videos = {video(0, "zero.mp3", -1)};
    m_panel->refreshVideoStatus();
    EXPECT_FALSE(row(0)->isHidden());
    converting->click();
    EXPECT_EQ(chosen.size(), 1);
}

// What each row's click tells: documents (as "PPT", type "pdf") tracked,
// media files by their data, other endings the empty object.
TEST_F(CoursePanel, ClicksTellTheChoice) {
    ware().documents = {doc("s1", "Slides.pptx", 1, 5), doc("p1", "Book.PDF", 3, 12),
                        doc("o1", "notes.txt", 2, 4)};
    ware().videos = {video(8, "clip.mp4", 3), video(9, "tone.mp3", 0), video(10, "odd.avi", 3)};
    QSignalSpy chosen(m_panel.get(), &CCoursePanel::CourseEventChanged);
    struct Row {
        int index;
        int type;
        QJsonObject message;
        const char* trackedType;  // null: not tracked
        const char* trackedId;
    } rows[] = {
        {1, 1,
         {{"data", "{\"lesHash\":\"p1\"}"},
          {"id", "p1"},
          {"name", "PPT"},
          {"page", 3},
          {"pageTotal", 12},
          {"type", "pdf"}},
         "json_int|1", "p1"},
        {0, 0,
         {{"data", "{\"lesHash\":\"s1\"}"},
          {"id", "s1"},
          {"name", "PPT"},
          {"page", 1},
          {"pageTotal", 5},
          {"type", "pdf"}},
         "json_int|0", "s1"},
        {2, 4, {}, "json_int|4", ""},
        {3, 3, {{"data", "{\n    \"id\": 8\n}\n"}, {"type", "mp4"}}, nullptr, nullptr},
        {4, 2, {{"data", "{\n    \"id\": 9\n}\n"}, {"type", "mp3"}}, nullptr, nullptr},
        {5, 4, {}, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        show();
        chosen.clear();
        takeEvents();
        row(r.index)->click();
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(chosen.first().at(0).toInt(), r.type);
        const QString text = chosen.first().at(1).toString();
        EXPECT_FALSE(text.contains('\n')) << "compact";
        EXPECT_EQ(QJsonDocument::fromJson(text.toUtf8()).object(), r.message);
        EXPECT_TRUE(m_panel->isHidden());
        const auto events = takeEvents();
        if (r.trackedType) {
            ASSERT_EQ(events.size(), 1);
            EXPECT_EQ(events.first().first, QStringLiteral("xw_ls_zyk"));
            EXPECT_EQ(events.first().second.value("type"), QLatin1String(r.trackedType));
            EXPECT_EQ(events.first().second.value("id"), QLatin1String(r.trackedId));
        } else {
            EXPECT_TRUE(events.isEmpty());
        }
    }
    // The unknown rows left the current document and media file as they were.
    EXPECT_EQ(m_panel->currentCourseWare().lesHash, QStringLiteral("s1"));
    EXPECT_EQ(m_panel->currentCourseVideo().id, 9);
}

// The current document and media file by id, and the page written back.
TEST_F(CoursePanel, CurrentDocumentAndPage) {
    ware().documents = {doc("h1", "a.pptx", 1, 9), doc("h2", "b.pdf", 2, 9),
                        doc("h1", "copy.pptx", 5, 9)};
    ware().videos = {video(3, "a.mp3", 3)};
    m_panel->selectCourseWare(0, QStringLiteral("h2"));
    EXPECT_EQ(m_panel->currentCourseWare().lesHash, QStringLiteral("h2"));
    m_panel->selectCourseWare(1, QStringLiteral("h1"));  // the first of that hash
    EXPECT_EQ(m_panel->currentCourseWare().name, QStringLiteral("a.pptx"));
    m_panel->selectCourseWare(2, QStringLiteral("h2"));  // no document kind
    m_panel->selectCourseWare(0, QStringLiteral("H1"));  // hashes match exactly
    EXPECT_EQ(m_panel->currentCourseWare().name, QStringLiteral("a.pptx"));
    m_panel->selectCourseVideo(2, QStringLiteral("3"));
    EXPECT_EQ(m_panel->currentCourseVideo().id, 3);
    m_panel->selectCourseVideo(3, QStringLiteral("x"));
    m_panel->selectCourseVideo(0, QStringLiteral("3"));
    EXPECT_EQ(m_panel->currentCourseVideo().id, 3);

    CourseWareForTeacher turned = m_panel->currentCourseWare();
    turned.page = 7;
    m_panel->updateCourseWarePage(turned);
    EXPECT_EQ(ware().documents[0].page, 7);
    EXPECT_EQ(ware().documents[2].page, 5);  // only the first
    turned.lesHash = QStringLiteral("none");
    m_panel->updateCourseWarePage(turned);
    EXPECT_EQ(ware().documents[1].page, 2);
}

// A name longer than its area ends in an ellipsis; a service's control
// characters do not break its one line.
TEST_F(CoursePanel, LongNamesEndInAnEllipsis) {
    ware().documents = {doc("a", "第一单元的课件，讲分数的加法和减法，还有练习题.pptx"),
                        doc("b", "short.pdf"), doc("c", "two\nlines\x9c.pptx")};
    show();
    EXPECT_TRUE(row(0)->shownName().endsWith(QChar(0x2026)));
    EXPECT_EQ(row(1)->shownName(), QStringLiteral("short.pdf"));
    EXPECT_FALSE(row(2)->shownName().contains('\n'));
    EXPECT_FALSE(row(2)->shownName().contains(QChar(0x9c)));
}
