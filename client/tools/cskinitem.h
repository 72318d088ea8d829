#pragma once

#include "records/ktglobal.h"
#include "records/rankrecords.h"

#include <QSharedPointer>
#include <QWidget>

class CElidedLabel;
class QLabel;
class QPushButton;

// One swatch of the skin chooser: a round colour button with the entry's
// name, an overlay while the skin needs its package (download or update
// glyph, or the progress ring while it downloads) and a check on the applied
// one. Main thread only.
class CSkinItem : public QWidget {
    Q_OBJECT

public:
    explicit CSkinItem(QWidget* parent = nullptr);
    ~CSkinItem() override;

    // Stores the entry (also a null one) and shows it.
    void setInfo(const QSharedPointer<userSkinInfo>& info);
    // The name the icon-grid list calls.
    void setItemInfo(const QSharedPointer<userSkinInfo>& info) { setInfo(info); }

    QSharedPointer<userSkinInfo> info() const { return m_info; }
    QPushButton* colorButton() const { return m_btColor; }
    QLabel* stateLabel() const { return m_stateLabel; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }

    // The ring's span in sixteenths of a degree for a progress in percent
    // (clockwise, so negative); an unknown size shows 0 %.
    static int ringSpan(int progress);

signals:
    void sigSkinChanged(int id, KtGlobal::ThemeColor tcolor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* m_btColor = nullptr;
    QLabel* m_stateLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QSharedPointer<userSkinInfo> m_info;
};
