/*
 * Shows the session's documents and media files as a popup list and reports the chosen one.
 * showPanel builds the rows from the course data held by CKtVoCore when the row count is 0; later
 * shows reuse them. A click looks its entry up again by id, copies it into the current document or
 * video, emits CourseEventChanged with a palette message and hides the panel. refreshVideoStatus
 * brings existing media rows up to date. m_dwCoureWareNum ties these together: it sets the height
 * and tells whether a build is due.
 */
#include "ccoursepanel.h"

#include "ccourseitem.h"
#include "log/logexcerpt.h"
#include "palettelooks.h"
#include "palettemessage.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

#include <QDebug>
#include <QLayoutItem>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 40;

QString scrollBarSheet(const QString& colour) {
    return QStringList{
        QStringLiteral("QScrollBar:vertical{border-style:solid;border-width: 0px;width:5px;"
                       "background-color:transparent;}"),
        QStringLiteral("QScrollBar::handle:vertical{padding:0px 0px 0px 0px;margin:0px 0px 0px "
                       "0px;border-style:solid;border-width: 0px;border-radius:2px;width:5px;"
                       "height:50px;background:%1;}")
            .arg(colour),
        QStringLiteral("QScrollBar::handle:vertical:hover{background:%1;}").arg(colour),
        QStringLiteral("QScrollBar::add-page:vertical{background:transparent;}"),
        QStringLiteral("QScrollBar::sub-page:vertical{background:transparent;}"),
        QStringLiteral("QScrollBar::add-line:vertical {height: 0px;}"),
        QStringLiteral("QScrollBar::sub-line:vertical {height: 0px;}"),
    }.join(QString());
}

}  // namespace

CCoursePanel::CCoursePanel(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("CoursePanel"));
    setStyleSheet(
        QStringLiteral("#CoursePanel{background-color:rgb(40,40,40);border-radius:4px;border:0px;}"));
    setFixedWidth(kWidth);
    m_currentCourseVideo.clear();
    hide();
}

CCoursePanel::~CCoursePanel() {
    // After an empty build the scroll area has no parent, so nothing else would delete it. It goes
    // before the layout, because deleting it also deletes the list inside it together with the
    // list's layout.
    delete m_scrollArea;
    delete m_listLayout.data();
}

void CCoursePanel::showPanel(QWidget* anchor, QWidget* owner, bool show, QObject* filter) {
    Q_UNUSED(owner)
    if (!show) {
        // The filter is used only on hiding; showing the panel installs none.
        if (anchor && filter) anchor->removeEventFilter(filter);
        hide();
        return;
    }
    // An empty list is built anew at each show, so courseware that arrives later turns up. A
    // filled one is kept.
    if (m_dwCoureWareNum == 0) buildList();
    if (anchor) {
        const QPoint at = anchor->mapToGlobal(QPoint(0, 0));
        // Uses height(), so it has to follow the build, which sets it. The panel's bottom edge
        // ends 10 px above the anchor.
        move(at.x(), at.y() - height() - 10);
    }
    QWidget::show();
    logRowPlaces();
}

// Support logs and the demo's driver: where each row shows, one line a row.
void CCoursePanel::logRowPlaces() {
    // Places the rows now; otherwise a pending layout could make the logged positions out of date.
    if (m_listLayout) m_listLayout->activate();
    for (int i = 0; i < m_rows.size(); ++i) {
        const CCourseItem* row = m_rows.at(i);
        const QPoint at = row->mapToGlobal(QPoint(0, 0));
        qInfo().noquote() << QStringLiteral("course panel row %1 at %2,%3 %4x%5")
                                 .arg(i + 1).arg(at.x()).arg(at.y()).arg(row->width())
                                 .arg(row->height());
    }
}

int CCoursePanel::countRows() {
    const CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    int count = ware.documents.size();
    // Status -1 marks a media file that is not listed. buildList skips the same ones, so the count
    // agrees with the rows.
    for (const CourseWareVideo& video : ware.videos)
        if (video.status != -1) ++count;
    return count;
}

void CCoursePanel::fitToRows() {
    // Three rows give 3 x 40 + 30 = 150, where the 30 is the spacing of 15 above and below the
    // rows. Beyond kMaxHeight the list scrolls.
    const int height = qMin(m_dwCoureWareNum * kRowHeight + 30, kMaxHeight);
    setFixedSize(kWidth, height);
    if (m_listWidget) {
        m_listWidget->setMinimumSize(kWidth, height);
        m_listWidget->setMaximumSize(kWidth, height);
    }
}

void CCoursePanel::buildList() {
    // The old list: its layout's items (not their widgets), the list widget,
    // the scroll area and the rows go.
    if (m_listLayout) {
        while (QLayoutItem* item = m_listLayout->takeAt(0)) delete item;
    }
    if (m_scrollArea) {
        // takeWidget hands ownership back to the caller, so the list is deleted here along with
        // its rows.
        delete m_scrollArea->takeWidget();
        delete m_scrollArea;
        m_scrollArea = nullptr;
    }
    delete m_listWidget.data();
    delete m_listLayout.data();
    // A widget holds one layout at a time; the old outer one must go before a new one can be
    // installed on the panel.
    delete layout();
    m_rows.clear();
    m_mediaRows.clear();

    setObjectName(QStringLiteral("CoursePanel"));
    setStyleSheet(
        QStringLiteral("#CoursePanel{background-color:rgb(40,40,40);border-radius:4px;border:0px;}"));
    m_scrollArea = new QScrollArea;
    m_scrollArea->setStyleSheet(QStringLiteral(
        "QScrollArea{border-style:solid;border-width: 0px;background:transparent;"
        "border-radius:4px;}"));
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // The theme colour is read at build time, so it stays as it is until the next build.
    m_scrollArea->verticalScrollBar()->setStyleSheet(
        scrollBarSheet(CKtVoCore::instance()->m_appConfig.appTheme.borderColor));

    m_listLayout = new QVBoxLayout;
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    // Rows touch: the panel's height is rows x 40 + 30.
    m_listLayout->setSpacing(0);
    // The list takes its size limits from its rows, so it can grow taller than the capped panel
    // and be scrolled.
    m_listLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    m_dwCoureWareNum = countRows();
    auto* list = new QWidget(this);
    // Set before fitToRows, which sizes the list through this member.
    m_listWidget = list;
    // With nothing to list, no rows, list layout or outer layout are installed, and the count of 0
    // makes the next show try again.
    if (m_dwCoureWareNum == 0) return;

    fitToRows();
    list->setObjectName(QStringLiteral("centerWidget"));
    list->setStyleSheet(QStringLiteral(
        "#centerWidget{background-color:rgb(40,40,40);border-radius:4px;border:0px;}"));
    m_listLayout->addSpacing(15);

    const CourseWareInfo& ware = CKtVoCore::instance()->m_courseWareInfo;
    for (const CourseWareForTeacher& document : ware.documents) {
        auto* row = new CCourseItem(list);
        row->setFixedSize(kWidth, kRowHeight);
        row->setName(document.name);
        row->setId(document.lesHash);
        connect(row, &QPushButton::clicked, this, [this, row] { onDocumentClicked(row); });
        // The type comes from the name's ending; a document with another ending still gets a row.
        row->setCourseType(CCourseItem::documentType(document.name));
        if (row->courseType() == CCourseItem::Unknown)
            qWarning().noquote() << "CCoursePanel: the course service names document"
                                 << KtVoCore::logExcerpt(document.lesHash, 64)
                                 << KtVoCore::logExcerpt(document.name, 64)
                                 << "(no .ppt, .pptx or .pdf); listed as unknown";
        // Repeated at the end because setCourseType does not refresh the icon.
        row->applyLayout();
        m_rows.append(row);
        m_listLayout->addWidget(row);
    }
    for (const CourseWareVideo& video : ware.videos) {
        if (video.status == -1) continue;
        auto* row = new CCourseItem(list);
        // Status 2 is the transcoding state: the row shows the tag and ignores clicks.
        row->setConverting(video.status == 2);
        row->setFixedSize(kWidth, kRowHeight);
        row->setName(video.fileName);
        // Kept as decimal text, which selectCourseVideo and refreshVideoStatus turn back into a
        // number.
        row->setId(QString::number(video.id));
        connect(row, &QPushButton::clicked, this, [this, row] { onMediaClicked(row); });
        row->setCourseType(CCourseItem::mediaType(video.fileName));
        row->applyLayout();
        m_rows.append(row);
        // Also kept apart from the documents, for refreshVideoStatus.
        m_mediaRows.append(row);
        m_listLayout->addWidget(row);
    }
    m_listLayout->addSpacing(15);
    m_listLayout->addStretch();
    // The layout has to be on the list before setWidget, as QScrollArea requires. setWidget then
    // takes ownership of the list.
    list->setLayout(m_listLayout);
    m_scrollArea->setWidget(list);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Adding the scroll area makes it a child of the panel.
    outer->addWidget(m_scrollArea);
    update();
}

// Copies the document with this lesHash into m_currentCourseWare. Other course types and unknown
// ids leave the earlier choice as it was.
void CCoursePanel::selectCourseWare(int courseType, const QString& id) {
    if (courseType != CCourseItem::Ppt && courseType != CCourseItem::Pdf) return;
    for (const CourseWareForTeacher& document : CKtVoCore::instance()->m_courseWareInfo.documents) {
        if (document.lesHash == id) {
            m_currentCourseWare = document;
            return;
        }
    }
}

void CCoursePanel::selectCourseVideo(int courseType, const QString& id) {
    if (courseType != CCourseItem::Mp3 && courseType != CCourseItem::Mp4) return;
    bool ok = false;
    const int wanted = id.toInt(&ok);
    // An id that is not a number is turned away here; toInt would give 0, which could match a
    // media id of 0.
    if (!ok) return;
    for (const CourseWareVideo& video : CKtVoCore::instance()->m_courseWareInfo.videos) {
        if (video.id == wanted) {
            // A copy, so later changes to the shared list do not reach it.
            m_currentCourseVideo = video;
            return;
        }
    }
}

void CCoursePanel::updateCourseWarePage(const CourseWareForTeacher& document) {
    // Iterates by reference to change the shared entry itself. The next click on this document
    // copies it and sends the new page.
    for (CourseWareForTeacher& entry : CKtVoCore::instance()->m_courseWareInfo.documents) {
        if (entry.lesHash == document.lesHash) {
            entry.page = document.page;
            return;
        }
    }
}

void CCoursePanel::refreshVideoStatus() {
    for (const CourseWareVideo& video : CKtVoCore::instance()->m_courseWareInfo.videos) {
        // Only media rows: a document's hash reads as 0, like a media id 0.
        CCourseItem* row = nullptr;
        for (const QPointer<CCourseItem>& candidate : qAsConst(m_mediaRows)) {
            bool ok = false;
            // Both tests are needed: the row may be gone, and ok tells a real id of 0 from text
            // that is no number.
            if (candidate && candidate->id().toInt(&ok) == video.id && ok) {
                row = candidate;
                break;
            }
        }
        // Media files without a row are passed over; only buildList adds rows.
        if (!row) continue;
        if (video.status == 3) {
            // Removes the tag, widens the name area and lets clicks through again.
            row->setConverting(false);
        } else if (video.status == -1) {
            // Hidden, not deleted: the layout leaves no gap for a hidden row, and the panel then
            // shrinks by 40 px unless it is still at its maximum height.
            row->hide();
            // If this was the last entry the count becomes 0, and the next show builds the list
            // again.
            m_dwCoureWareNum = countRows();
            fitToRows();
        }
    }
}

void CCoursePanel::onDocumentClicked(CCourseItem* row) {
    const int type = row->courseType();
    QVariantMap keys;
    // For an unknown type the map stays empty; the signal is still emitted, carrying that type.
    if (type == CCourseItem::Ppt || type == CCourseItem::Pdf) {
        selectCourseWare(type, row->id());
        const CourseWareForTeacher& d = m_currentCourseWare;
        // Both document types send the same fixed "name" and "type"; the signal's first argument
        // tells them apart.
        keys = {{QStringLiteral("data"), d.rawJson},
                {QStringLiteral("id"), d.lesHash},
                {QStringLiteral("name"), QStringLiteral("PPT")},
                {QStringLiteral("page"), d.page},
                {QStringLiteral("pageTotal"), d.pageTotal},
                {QStringLiteral("type"), QStringLiteral("pdf")}};
    }
    emit CourseEventChanged(type, PaletteMessage::text(keys));
    const bool document = type == CCourseItem::Ppt || type == CCourseItem::Pdf;
    CTrackReporter::instance()->trackWithParams(
        QStringLiteral("xw_ls_zyk"),
        {{QStringLiteral("type"), QStringLiteral("json_int|%1").arg(type)},
         {QStringLiteral("id"), document ? m_currentCourseWare.lesHash : QString()}},
        QStringLiteral("0090"));
    hide();
}

void CCoursePanel::onMediaClicked(CCourseItem* row) {
    // The click is dropped and the panel stays open while the file is being transcoded.
    if (row->isConverting()) return;
    const int type = row->courseType();
    QVariantMap keys;
    if (type == CCourseItem::Mp3 || type == CCourseItem::Mp4) {
        selectCourseVideo(type, row->id());
        // Looked up just above, so the data sent is that of the shared list at the time of the
        // click.
        keys = {{QStringLiteral("data"), m_currentCourseVideo.rawJson},
                {QStringLiteral("type"),
                 type == CCourseItem::Mp3 ? QStringLiteral("mp3") : QStringLiteral("mp4")}};
    }
    emit CourseEventChanged(type, PaletteMessage::text(keys));
    hide();
}

void CCoursePanel::paintEvent(QPaintEvent*) {
    PaletteLooks::paintStyledBackground(this);
}

void CCoursePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The mask depends on the size, so it is made anew each time fitToRows changes the height.
    setMask(PaletteLooks::roundedMask(size(), 4));
}
