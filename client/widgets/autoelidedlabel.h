#pragma once

#include <QLabel>

class QTimer;

// A label that keeps its full text apart and always shows it shortened to its
// contents rectangle: on one line, or with word wrap on as many lines as fit.
// The full text shows as a tool tip after the mouse rests 500 ms on it.
// Main thread only.
class CAutoElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit CAutoElidedLabel(QWidget* parent = nullptr);
    ~CAutoElidedLabel() override;

    void setText(const QString& text);
    // A Qt::TextElideMode: 0 left, 1 right, 2 middle.
    void setElideMode(int mode);

    QString fullText() const { return m_fullText; }
    int elideMode() const { return m_elideMode; }

    QSize sizeHint() const override;

public slots:
    void showToolTip();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elideText();

    int m_elideMode = Qt::ElideRight;
    QString m_fullText;
    QTimer* m_hoverTimer = nullptr;
};
