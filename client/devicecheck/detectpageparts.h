#pragma once

#include "records/ktglobal.h"

#include <QMap>
#include <QString>

class CCommonComboBox;
class CCommonLabel;
class CLoadingLabel;
class QLabel;
class QVBoxLayout;
class QWidget;

// What the device check's pages are built of alike: the device lists, the
// advice link, the loading picture's column and the test sound's path.
namespace DetectPageParts {

// The types the pages' signals carry, for queued connections.
void registerPageTypes();

// A device list: 320 x 40, names shortened to the width less 45 px, three
// rows shown, rows that follow the page's style sheet.
CCommonComboBox* deviceCombo(const char* objectName, QWidget* parent);

// Fills the list from a map of id to name, in map order, and chooses the
// current device (its id in any case), else the first; emits nothing.
// Entries without an id or a name cannot be chosen: logged, not listed.
void fillDeviceList(CCommonComboBox* combo, const QMap<QString, QString>& devices,
                    KtGlobal::MediaType type, const char* who);
// Makes the item whose id equals `current` in any case the chosen one,
// without signals; false, and nothing changed, when none does.
bool chooseDevice(CCommonComboBox* combo, const QString& current);

// A volume from the bridge held to 0..max, logged when it was outside.
int boundedVolume(int volume, int max, const char* who);

// The link under which the dialog shows a page's advice bubble.
CCommonLabel* adviceLink(const char* objectName, const QString& text, QWidget* parent);
// The frame of a page with a verdict, on the page: a row of the 16 x 16
// picture of the check's state at the top of a column of its own, then a
// column with `spacing`, headed by the title and the advice link; the
// page's types registered.
struct CheckPage {
    CLoadingLabel* loading;
    QLabel* title;
    CCommonLabel* link;
    QVBoxLayout* column;  // for the rest of the page, below the head
};
CheckPage checkPage(QWidget* page, int spacing, const char* titleName, const char* linkName,
                    const QString& linkText);

// The data folder's test sound as an absolute path; logged (by `who`) when
// no file is there.
QString testSoundPath(const char* who);

}  // namespace DetectPageParts
