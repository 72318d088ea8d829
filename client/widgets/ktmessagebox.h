#pragma once

#include "ktbasemsgbox.h"

class QLabel;

// The common 310 x 202 box with a title, a content text and a grey tip text,
// each hidden until set. Main thread only.
class CKtMessageBox : public KtBaseMsgBox {
    Q_OBJECT

public:
    explicit CKtMessageBox(QWidget* parent = nullptr, bool withMask = false, int maskOption = 0);
    // With `closeOnClick` false the buttons only signal; the owner closes the box.
    CKtMessageBox(bool closeOnClick, QWidget* parent, bool withMask = false, int maskOption = 0);
    ~CKtMessageBox() override;

    void setTitle(const QString& text);
    void setContent(const QString& text);
    void setTip(const QString& text);
    void setContentAlignment(Qt::Alignment alignment);

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* contentLabel() const { return m_contentLabel; }
    QLabel* tipLabel() const { return m_tipLabel; }
    bool closeOnClick() const { return m_closeOnClick; }

    static constexpr int kWidth = 310;
    static constexpr int kHeight = 202;

public slots:
    void onCloseWindow() override;
    void onBtLeftClicked() override;
    void onBtRightClicked() override;

private:
    void buildContent();
    void closeIfAsked();

    bool m_closeOnClick = true;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_contentLabel = nullptr;
    QLabel* m_tipLabel = nullptr;
};
