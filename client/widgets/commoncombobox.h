#pragma once

#include "toasttype.h"

#include <QComboBox>

class QTimer;

// A combo box whose items are shortened to its width with the full text as a
// tool tip, whose list is frameless and translucent, and which, while empty,
// asks its owner for a "nothing to choose" toast instead of opening the list.
// Main thread only.
class CCommonComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CCommonComboBox(QWidget* parent = nullptr);
    ~CCommonComboBox() override;

    // Each affects later insertions and events only.
    void setElideMargin(int margin);
    void setEmptyToastEnabled(bool enabled);
    void setShowCurrentToolTip(bool show);

    // Inserts the text shortened to the width less the margin, without the
    // box's change signals; an empty text inserts nothing.
    void insertElidedItem(int index, const QString& text, const QVariant& userData = QVariant());

    void showPopup() override;

signals:
    // Only type 0 is sent: shown at a press on the empty box, withdrawn
    // 3000 ms after the last such press.
    void sigToastWidgetVisible(ToastType type, bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QTimer* m_toastTimer = nullptr;
    int m_elideMargin = 10;
    bool m_emptyToastEnabled = true;
    bool m_showCurrentToolTip = false;
};
