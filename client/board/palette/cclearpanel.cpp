/*
 * Builds the three clear actions from one table and sends the chosen one as a palette message. A
 * row's click stores its clear type, sends the message made from the table entry of that type,
 * then reports the click to the tracker. Table, rows and clear types share one order, so a new
 * action needs its entry in the matching place.
 */
#include "cclearpanel.h"

#include "cclearbutton.h"
#include "palettelooks.h"
#include "palettemessage.h"
#include "trackreporter.h"

#include <QVBoxLayout>

namespace {

struct ClearRow {
    int height;
    ushort glyph;
    const char* desc;
    bool hasDetail;
    const char* detail;  // null: none set
    const char* type;
};
// By clear type, from 1. The first row has an empty detail line, so its
// description sits where the second row's does.
constexpr ClearRow kClearRows[3] = {
    {46, 0xE69D, "框选删除", true, "", "eraserrectangle"},
    {64, 0xE693, "删除所选", true, "选中图案，按delete键删除", "deleteSelectData"},
    {46, 0xE646, "清除本页", false, nullptr, "deletePageData"},
};

}  // namespace

CClearPanel::CClearPanel(QWidget* parent)
    : CPaletteOptionPanel({"CClearPanel", "ClearPanel", QSize(220, 156)}, parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int type = 1; type <= 3; ++type) {
        const ClearRow& r = kClearRows[type - 1];
        auto* b = new CClearButton(r.hasDetail, this);
        // The row heights add up to the panel's: 46 + 64 + 46 = 156.
        b->setFixedSize(width(), r.height);
        b->setFontText(QChar(r.glyph));
        b->setIconDesc(QString::fromUtf8(r.desc));
        // The first row's detail is empty but not null, so it is set; the third row's is null and
        // skipped.
        if (r.detail) b->setIconDescDetail(QString::fromUtf8(r.detail));
        connect(b, &QPushButton::clicked, this, [this, type] { onRowClicked(type); });
        column->addWidget(b);
        m_rows << b;
    }
    column->addStretch(0);
}

void CClearPanel::GenPaletteMessage(bool byUser) {
    QVariantMap keys;
    // Type 1 reads entry 0. If there is no entry for the type, the message goes out without a
    // "type" key.
    if (const ClearRow* r = PaletteMessage::row(kClearRows, m_dwClearType - 1))
        keys.insert(QStringLiteral("type"), QLatin1String(r->type));
    sendMessage(keys, byUser);
}

void CClearPanel::onRowClicked(int clearType) {
    // Stored first, since GenPaletteMessage reads the member. Clicking the same row again sends
    // its action again.
    m_dwClearType = clearType;
    GenPaletteMessage(true);
    CTrackReporter::instance()->track(QStringLiteral("rade"), QStringLiteral("0090"));
}
