#include "detectpageparts.h"

#include "commoncombobox.h"
#include "commonlabel.h"
#include "loadinglabel.h"
#include "session/ktvocore.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace DetectPageParts {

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
        const QSignalBlocker blocker(combo);
        combo->clear();
    }
    combo->update();
    for (auto it = devices.constBegin(); it != devices.constEnd(); ++it) {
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

bool chooseDevice(CCommonComboBox* combo, const QString& current) {
    if (current.isEmpty()) return false;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toString().compare(current, Qt::CaseInsensitive) != 0) continue;
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(i);
        return true;
    }
    return false;
}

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

CLoadingLabel* loadingColumn(QBoxLayout* row, QWidget* page) {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 3, 0, 0);
    column->setSpacing(0);
    auto* label = new CLoadingLabel(page);
    label->setObjectName(QStringLiteral("loading_label"));
    label->setFixedSize(16, 16);
    label->setMovieFile(QStringLiteral(":/res/images/device_detect/loading.gif"));
    column->addWidget(label);
    column->addStretch();
    row->addLayout(column);
    return label;
}

QString testSoundPath(const char* who) {
    const QString path =
        QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                            .absoluteFilePath(CKtVoCore::instance()->getDataPath() +
                                              QStringLiteral("/audio/test.wav")));
    if (!QFileInfo(path).isFile())
        qWarning().noquote() << QLatin1String(who) + QStringLiteral(": no test sound at") << path;
    return path;
}

}  // namespace DetectPageParts
