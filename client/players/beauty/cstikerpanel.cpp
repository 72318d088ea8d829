/*
 * Fills the sticker page from the library's record and keeps a single selection across two sets of
 * buttons, since a sticker can have one in the recent row and another in the grid. A click marks
 * the button, adds a recent copy if there is none, and then passes the name to FaceUnity. Hover
 * signals drive one shared preview label and movie. The layouts are created before fill, which
 * puts the recent row together first and the grid after it, so that the grid knows whether the
 * current sticker is already marked.
 */
#include "cstikerpanel.h"

#include "beautystyle.h"
#include "beautytracking.h"
#include "cstikerbt.h"
#include "faceunity.h"
#include "session/ktvocore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kPageWidth = 304;
constexpr int kPageHeight = 260;
// Five entries of 50 pixels with four gaps of 6 take 274, which is the page width of 304 less the
// side margins of 15.
constexpr int kEntriesPerRow = 5;
constexpr int kPreviewWidth = 102;
constexpr int kPreviewHeight = 136;

const char kUnselectedStyle[] = "QWidget{background:rgba(255,255,255,0.1);border-radius:4px;}";
const char kSelectedStyle[] =
    "QWidget{background:rgba(255,255,255,0.1);border-radius:4px;border:1px solid #EF4C4F;}";

const char kCaptionStyle[] =
    "background:transparent;font-family:'Microsoft YaHei';font-size:12px;font-weight:400;"
    "color:rgba(255,255,255,0.5);line-height:%1px;";

QHBoxLayout* captionRow(QLabel* label) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(label);
    row->addStretch();
    return row;
}

}  // namespace

CStikerPanel::CStikerPanel(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kPageWidth, kPageHeight);
    setStyleSheet(QStringLiteral("CStikerPanel{background:transparent;border:none;}"));

    if (!m_recentRow) {
        m_recentRow = new QHBoxLayout;
        m_recentRow->setContentsMargins(0, 0, 0, 0);
        m_recentRow->setSpacing(6);
    }
    if (!m_allLayout) {
        m_allLayout = new QVBoxLayout;
        m_allLayout->setContentsMargins(0, 0, 0, 0);
        m_allLayout->setSpacing(6);
    }
    if (!m_mainLayout) {
        m_mainLayout = new QVBoxLayout;
        m_mainLayout->setContentsMargins(15, 0, 15, 15);
        m_mainLayout->setSpacing(0);
    }

    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    m_mainWidget->setAttribute(Qt::WA_StyledBackground);
    m_mainWidget->setFixedSize(kPageWidth, kPageHeight);
    m_mainWidget->setStyleSheet(QStringLiteral("QWidget#mainWidget{background:#454545;}"));

    m_recentLabel = new QLabel(QStringLiteral("最近使用"), m_mainWidget);
    m_recentLabel->setObjectName(QStringLiteral("recent"));
    m_recentLabel->setFixedSize(48, 18);
    m_recentLabel->setStyleSheet(QString::fromLatin1(kCaptionStyle).arg(18));
    // Stays hidden until addRecentSticker places the first entry.
    m_recentLabel->hide();
    m_allLabel = new QLabel(m_mainWidget);
    m_allLabel->setObjectName(QStringLiteral("all"));
    m_allLabel->setFixedSize(87, 16);
    m_allLabel->setStyleSheet(QString::fromLatin1(kCaptionStyle).arg(16));

    auto* scrollArea = new QScrollArea(m_mainWidget);
    scrollArea->setGeometry(0, 0, kPageWidth, kPageHeight);
    BeautyStyle::styleScrollArea(scrollArea, 6, 66, QStringLiteral("rgba(45,60,78,0.14)"),
                                 QStringLiteral("#bababa"));
    auto* content = new QWidget(scrollArea);
    content->setObjectName(QStringLiteral("contentWidget"));
    content->setStyleSheet(QStringLiteral("QWidget#contentWidget{background:transparent;}"));
    content->setLayout(m_mainLayout);
    scrollArea->setWidget(content);

    m_mainLayout->addLayout(captionRow(m_allLabel));
    m_mainLayout->addSpacing(8);

    // A child of the panel, not of the scrolled content, so it can overlap the grid and does not
    // scroll with it.
    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("previewLabel"));
    m_previewLabel->setStyleSheet(
        QStringLiteral("QLabel#previewLabel{background:#BFBFBF;border-radius:4px;}"));
    m_previewLabel->setFixedSize(kPreviewWidth, kPreviewHeight);
    m_previewLabel->hide();

    fill();
}

CStikerPanel::~CStikerPanel() {
    // The recent row joins the page with its first entry, the grid only with
    // a record: until then nothing else owns them.
    if (m_recentRow && !m_recentRow->parent()) delete m_recentRow;
    if (m_allLayout && !m_allLayout->parent()) delete m_allLayout;
}

QHBoxLayout* CStikerPanel::newGridRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return row;
}

void CStikerPanel::fill() {
    // The stretch goes in first and entries are inserted at index 0, so it remains at the right
    // end and keeps them packed to the left.
    m_recentRow->addStretch();
    const FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
    // Without a record there is no grid and no off button: m_noneButton stays null, and both the
    // row and the grid layout stay without a parent.
    if (!params) return;
    // True while the current sticker still waits for its mark. Once the recent row has marked it,
    // the grid does not mark it a second time.
    bool pending = !params->curStickerName.isEmpty();

    // Oldest first, each put in front, so the newest ends at the left.
    const QStringList& recent = params->recentlyStickerNameList;
    for (auto it = recent.crbegin(); it != recent.crend(); ++it) {
        const auto sticker = params->stickers.constFind(*it);
        // A recent name whose sticker is no longer in the record is left out.
        if (sticker == params->stickers.cend()) continue;
        CStikerBt* entry = createStickerButton(*sticker);
        if (pending && *it == params->curStickerName) {
            m_currentName = *it;
            selectSticker(entry);
            pending = false;
        }
        addRecentSticker(entry, *it);
    }

    QHBoxLayout* row = newGridRow();
    m_noneButton = new QPushButton(this);
    m_noneButton->setObjectName(QStringLiteral("noneButton"));
    m_noneButton->setFixedSize(50, 50);
    m_noneButton->setCursor(Qt::PointingHandCursor);
    m_noneButton->setStyleSheet(
        QStringLiteral("QPushButton#noneButton{background:rgba(255,255,255,0.1);border-radius:4px;"
                       "border-image:url(:res/images/beauty/null.png);}"));
    row->addWidget(m_noneButton);
    connect(m_noneButton, &QPushButton::clicked, this, &CStikerPanel::onNoneClicked);
    // The off button already takes the first place, so the first row has room for four stickers
    // and later rows for five.
    int inRow = 1;

    m_allLabel->setText(QStringLiteral("全部贴纸(%1)").arg(params->stickers.size()));
    for (auto it = params->stickers.cbegin(); it != params->stickers.cend(); ++it) {
        CStikerBt* entry = createStickerButton(*it);
        if (pending && it.key() == params->curStickerName) {
            m_currentName = it.key();
            selectSticker(entry);
        }
        // Checked before adding, so a row is closed only when another sticker follows. Nine
        // stickers give rows of 1 + 4 and 5, the second one added after the loop, with no empty
        // row behind it.
        if (inRow == kEntriesPerRow) {
            row->addStretch();
            m_allLayout->addLayout(row);
            m_allLayout->addSpacing(6);
            row = newGridRow();
            inRow = 0;
        }
        row->addWidget(entry);
        ++inRow;
    }
    row->addStretch();
    m_allLayout->addLayout(row);
    m_allLayout->addStretch();
    // Joining the page layout gives the grid an owner and moves its buttons from the panel into
    // the scrolled content.
    m_mainLayout->addLayout(m_allLayout);
    m_mainLayout->addStretch();
}

CStikerBt* CStikerPanel::createStickerButton(const FaceUnity::EffectAsset& info) {
    // The panel is only the first parent; the button moves to the content widget once its layout
    // belongs to the page.
    auto* entry = new CStikerBt(this);
    entry->setAssetInfo(info);
    entry->updateIcon();
    connect(entry, &CStikerBt::sigShowMovie, this, &CStikerPanel::showPreview);
    connect(entry, &CStikerBt::sigHideMovie, this, &CStikerPanel::hidePreview);
    connect(entry, &CStikerBt::sigBtClicked, this, &CStikerPanel::onStickerClicked);
    return entry;
}

void CStikerPanel::addRecentSticker(CStikerBt* entry, const QString& name) {
    // The first entry brings the whole section with it. Indexes 0 to 3 put caption, gap, row and
    // gap above the grid's caption, whether this runs from fill or from a later click.
    if (m_recentButtons.isEmpty()) {
        // Undoes the explicit hide of the constructor, because a layout gives no room to a hidden
        // widget.
        m_recentLabel->show();
        m_mainLayout->insertLayout(0, captionRow(m_recentLabel));
        m_mainLayout->insertSpacing(1, 8);
        m_mainLayout->insertLayout(2, m_recentRow);
        m_mainLayout->insertSpacing(3, 16);
    }
    // The list runs in the same order as the row, newest first, so its last element is the
    // rightmost button. With five present, a sixth removes that one and takes index 0.
    if (m_recentButtons.size() >= kMaxRecent) {
        CStikerBt* oldest = m_recentButtons.takeLast().first;
        // selectSticker restyles the previous button, so the pointer must not outlive the deleted
        // one.
        if (oldest == m_currentButton) m_currentButton = nullptr;
        m_recentRow->removeWidget(oldest);
        delete oldest;
    }
    m_recentRow->insertWidget(0, entry);
    m_recentButtons.prepend(qMakePair(entry, name));
    // Moves the mark from the clicked grid button to its new recent copy; m_currentName must be
    // set before this call.
    if (name == m_currentName) selectSticker(entry);
}

// Clears the old mark before setting the new one, so at most one button is marked; passing the
// marked button again leaves it marked, and null leaves none.
void CStikerPanel::selectSticker(CStikerBt* entry) {
    if (m_currentButton) {
        m_currentButton->setStyleSheet(QString::fromLatin1(kUnselectedStyle));
        m_currentButton->hideCheckMark();
    }
    m_currentButton = entry;
    if (m_currentButton) {
        m_currentButton->setStyleSheet(QString::fromLatin1(kSelectedStyle));
        m_currentButton->showCheckMark();
    }
}

void CStikerPanel::onStickerClicked(const QString& name) {
    // The name alone does not tell which of a sticker's two buttons was clicked, so the sender is
    // needed. Called other than by a button's signal, the slot does nothing.
    auto* entry = qobject_cast<CStikerBt*>(sender());
    if (!entry) return;
    m_currentName = name;
    selectSticker(entry);

    // A sticker already in the row keeps its place there. This also means a recent button is not
    // deleted while its own click is being handled, as only addRecentSticker deletes buttons; it
    // relies on the asset's name being equal to its key in the record.
    bool inRecent = false;
    for (const auto& recent : qAsConst(m_recentButtons))
        inRecent = inRecent || recent.second == name;
    if (!inRecent) addRecentSticker(createStickerButton(entry->assetInfo()), name);

    const FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
    // Read before SetSticker, while the record still tells whether a sticker was active. Going
    // from none to a sticker reports the opening and the choice, a change between stickers only
    // the choice.
    const bool noneActive = params && params->curStickerName.isEmpty();
    FaceUnity::SetSticker(name);
    if (CKtVoCore::instance()->m_appConfig.beautyEnabled) {
        if (noneActive) BeautyTracking::track(QStringLiteral("beauty_sticker_open"));
        BeautyTracking::trackChoice(QStringLiteral("beauty_sticker_switch"), name);
    }
}

void CStikerPanel::onNoneClicked() {
    // Only the mark goes; the recent row keeps its entries.
    selectSticker(nullptr);
    FaceUnity::SetSticker(QString());
    if (CKtVoCore::instance()->m_appConfig.beautyEnabled)
        BeautyTracking::track(QStringLiteral("beauty_sticker_close"));
}

void CStikerPanel::showPreview(const QString& path) {
    auto* entry = qobject_cast<CStikerBt*>(sender());
    if (!entry) return;
    const int x = entry->x();
    const int w = entry->width();
    const int y = height() / 2 - m_previewLabel->height() / 2;
    // The preview opens beside the entry, since covering it would make the pointer leave and hide
    // the preview again. With entries 50 wide, the columns at x 15, 71 and 127 open to the right,
    // the last from 177 to 279, and those at 183 and 239 to the left, from 81 and 137. All fit
    // into 304.
    if (x < 3 * w) {
        m_previewLabel->move(x + w, y);
    } else {
        m_previewLabel->move(x - m_previewLabel->width(), y);
    }
    // Created at the first hover and then reused with a new file each time.
    if (!m_previewMovie) {
        m_previewMovie = new QMovie(this);
        m_previewMovie->setScaledSize(QSize(kPreviewWidth, kPreviewHeight));
        m_previewLabel->setMovie(m_previewMovie);
    }
    // Moving straight from one entry to another may find the movie running, so it is stopped
    // before the file changes.
    m_previewMovie->stop();
    m_previewMovie->setFileName(path);
    m_previewMovie->start();
    m_previewLabel->show();
    m_previewLabel->raise();
}

void CStikerPanel::hidePreview() {
    // Stopped as well as hidden, so no frames are decoded for an invisible label; before the first
    // hover there is no movie yet.
    if (m_previewMovie) m_previewMovie->stop();
    m_previewLabel->hide();
}
