/*
 * Shared building blocks for the device check pages: the common page frame, device lists, volume
 * limits and the test sound's location. checkPage() lays out the frame and hands back its pieces,
 * so a page can add its own content to the returned column. Device boxes are created by
 * deviceCombo(), filled by fillDeviceList() and then set by chooseDevice(), which matches on the
 * id stored with each item. The `who` arguments only label log lines.
 */
#include "detectpageparts.h"

#include "commoncombobox.h"
#include "commonlabel.h"
#include "loadinglabel.h"
#include "loadingstate.h"
#include "toasttype.h"
#include "session/ktvocore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace DetectPageParts {

// Registering a type again is harmless, so checkPage() can call this for each page it builds.
void registerPageTypes() {
    qRegisterMetaType<LoadingState>("LoadingState");
    qRegisterMetaType<ToastType>("ToastType");
}

CCommonComboBox* deviceCombo(const char* objectName, QWidget* parent) {
    auto* combo = new CCommonComboBox(parent);
    combo->setObjectName(QLatin1String(objectName));
    combo->setFixedSize(320, 40);
    combo->setElideMargin(45);
    combo->setMaxVisibleItems(3);
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    return combo;
}

void fillDeviceList(CCommonComboBox* combo, const QMap<QString, QString>& devices,
                    KtGlobal::MediaType type, const char* who) {
    const int kind = static_cast<int>(type);
    {
        // Blocked so that emptying the old list is not announced as a change of the chosen device.
        const QSignalBlocker blocker(combo);
        combo->clear();
    }
    combo->update();
    // The map goes from device id to name and iterates in key order, so the list is sorted by id,
    // not by name.
    for (auto it = devices.constBegin(); it != devices.constEnd(); ++it) {
        // A name of blanks alone counts as missing: of {"a1": "  ", "b2": "USB Mic"} only b2 is
        // listed.
        if (it.key().isEmpty() || it.value().trimmed().isEmpty()) {
            qWarning().noquote() << QLatin1String(who) + QStringLiteral(": device")
                                 << it.key().left(200) << "of kind" << kind << "has no"
                                 << (it.key().isEmpty() ? "id" : "name") + QStringLiteral(",")
                                 << "not listed";
            continue;
        }
        // Without the box's signals; the first item becomes the current one.
        combo->insertElidedItem(combo->count(), it.value(), it.key());
    }
    if (combo->count() == 0)
        qDebug().noquote() << QLatin1String(who) + QStringLiteral(": no device of kind") << kind;
}

// Selects the item whose id equals `current`, ignoring case, and returns false with the selection
// untouched when the id is empty or not listed.
bool chooseDevice(CCommonComboBox* combo, const QString& current) {
    if (current.isEmpty()) return false;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toString().compare(current, Qt::CaseInsensitive) != 0) continue;
        // Keeps a selection made by code from reaching the box's listeners as if the user had
        // picked it.
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(i);
        return true;
    }
    return false;
}

// With max 100, 130 becomes 100 and -5 becomes 0, each with a warning. max must not be negative,
// because qBound needs its lower bound to be no greater than the upper one.
int boundedVolume(int volume, int max, const char* who) {
    if (volume >= 0 && volume <= max) return volume;
    qWarning().noquote() << QLatin1String(who) + QStringLiteral(": volume") << volume
                         << QStringLiteral("outside 0-%1").arg(max);
    return qBound(0, volume, max);
}

CCommonLabel* adviceLink(const char* objectName, const QString& text, QWidget* parent) {
    auto* link = new CCommonLabel(parent);
    link->setObjectName(QLatin1String(objectName));
    link->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    link->setCursor(Qt::PointingHandCursor);
    link->setText(text);
    link->adjustSize();
    return link;
}

// The page must not have a layout yet, since Qt refuses a second one. All returned widgets are
// children of the page and are deleted with it; the title comes back without text for the caller
// to set.
CheckPage checkPage(QWidget* page, int spacing, const char* titleName, const char* linkName,
                    const QString& linkText) {
    registerPageTypes();
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives it.
    page->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 3, 0, 0);
    left->setSpacing(0);
    CheckPage parts;
    parts.loading = new CLoadingLabel(page);
    parts.loading->setObjectName(QStringLiteral("loading_label"));
    parts.loading->setFixedSize(16, 16);
    parts.loading->setMovieFile(QStringLiteral(":/res/images/device_detect/loading.gif"));
    left->addWidget(parts.loading);
    // The stretch keeps the loading picture at the top, beside the title, however tall the column
    // grows.
    left->addStretch();
    row->addLayout(left);

    parts.column = new QVBoxLayout;
    parts.column->setContentsMargins(0, 0, 0, 0);
    parts.column->setSpacing(spacing);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(10);
    parts.title = new QLabel(page);
    parts.title->setObjectName(QLatin1String(titleName));
    parts.link = adviceLink(linkName, linkText, page);
    head->addWidget(parts.title);
    head->addWidget(parts.link);
    head->addStretch();
    parts.column->addLayout(head);
    row->addLayout(parts.column);
    return parts;
}

// A relative data path is resolved against the program's folder, not the working directory:
// "../data" under C:/App/bin gives C:/App/data/audio/test.wav. An absolute data path is kept as it
// is.
QString testSoundPath(const char* who) {
    const QString path =
        QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                            .absoluteFilePath(CKtVoCore::instance()->getDataPath() +
                                              QStringLiteral("/audio/test.wav")));
    // A missing file is only logged; the path is returned all the same, so a caller cannot take it
    // as proof that the sound exists.
    if (!QFileInfo(path).isFile())
        qWarning().noquote() << QLatin1String(who) + QStringLiteral(": no test sound at") << path;
    return path;
}

}  // namespace DetectPageParts
