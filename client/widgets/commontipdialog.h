#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

// A ready-made 360 x 272 confirmation on a mask: a picture, a bold tip, a
// "Cancel" button and a confirm button. The buttons only signal; the owner
// closes the dialog, which deletes it and its mask. Main thread only.
class CCommonTipDialog : public QWidget {
    Q_OBJECT

public:
    explicit CCommonTipDialog(QWidget* parent = nullptr);
    ~CCommonTipDialog() override;

    void setTipImage(const QString& path);
    void setTipText(const QString& text);
    void setTipTextVisible(bool visible);
    void setCancelVisible(bool visible);
    void setConfirmVisible(bool visible);
    // Empty until set.
    void setConfirmText(const QString& text);

    QLabel* tipPixmap() const { return m_tipPixmap; }
    QLabel* tipLabel() const { return m_tipLabel; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* confirmButton() const { return m_confirmButton; }

signals:
    void sigConfirm();
    void sigCancel();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_tipPixmap = nullptr;
    QLabel* m_tipLabel = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_confirmButton = nullptr;
    QHBoxLayout* m_pixmapLayout = nullptr;
    QHBoxLayout* m_buttonLayout = nullptr;
};
