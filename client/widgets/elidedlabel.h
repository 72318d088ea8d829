#pragma once

#include <QLabel>
#include <QPointer>
#include <QSize>

#include "tipswidget.h"
class QTimer;

// A one-line label that draws its text shortened on the right when it is
// wider than the label less a margin, and shows the full text after the
// mouse rests on it for 500 ms: as the standard tool tip or in a dark tip
// bubble above it. Main thread only.
class CElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit CElidedLabel(QWidget* parent = nullptr);
    ~CElidedLabel() override;

    // The shortened form is computed at the next paint.
    void setText(const QString& text);
    // The pixel size becomes the point size.
    void setFont(const QFont& font);
    // These store only; nothing is recomputed or repainted.
    void setElideMargin(int margin);
    void setTextOffset(int offset);
    void setUseTipWidget(bool use);

    QString elidedText() const { return m_elidedText; }
    QString toolTipText() const { return m_toolTipText; }
    CTipsWidget* tipWidget() const { return m_tipWidget; }
    // Wider than the label less the margin, measured simplified.
    bool isTooWide(const QString& text) const;

    // The rich-text form of the full (plain) text in the bubble.
    static QString bubbleMarkup(const QString& text);

public slots:
    void showToolTip();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void recompute();

    bool m_useTipWidget = false;
    int m_textOffset = 0;
    int m_elideMargin = 10;
    QSize m_cachedSize{0, 0};
    QString m_elidedText;
    QString m_toolTipText;
    QPointer<CTipsWidget> m_tipWidget;
    QTimer* m_hoverTimer = nullptr;
    // The font's key, for the widths measured (made again after a change).
    mutable QString m_fontKey;
};
