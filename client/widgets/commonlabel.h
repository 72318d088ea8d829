#pragma once

#include <QLabel>

// A plain label that reports the mouse entering and leaving it and can break
// a long text into lines at character boundaries. Main thread only.
class CCommonLabel : public QLabel {
    Q_OBJECT

public:
    explicit CCommonLabel(QWidget* parent = nullptr);
    ~CCommonLabel() override;

    // Breaks the text into lines when it is wider than the label; never cuts.
    void setElidedText(const QString& text);

signals:
    void sigMouseEnter(bool in);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
