#pragma once

#include <QImage>
#include <QPointer>
#include <QPushButton>

#include "tipswidget.h"
class QSequentialAnimationGroup;

// A tool-bar button that can draw itself from a painted image, pulse its
// geometry without end and carry a tip bubble above it while it is shown.
// Main thread only.
class CAnimationButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int fontSize READ fontSize WRITE setFontSize STORED true DESIGNABLE true)

public:
    explicit CAnimationButton(QWidget* parent = nullptr);
    ~CAnimationButton() override;

    // Paints the image the button draws from then on: a rounded rectangle of
    // `fill` with `text` centred on it.
    void drawButtonImage(QSize size, QColor fill, int radius, QString text, int pixelSize,
                         QColor textColor);

    // Grows to `to` and back in 500 ms each, until stopAnimation. The
    // rectangles of the first call stay; the font sizes change nothing.
    void startAnimation(QRect from, QRect to, int fromFontSize, int toFontSize);
    void stopAnimation();

    // Shown in the bubble at the next show; an existing bubble only takes the
    // text.
    void setTipText(const QString& text);
    // The button's style sheet is the template with "%1" set to the font size.
    void setStyleSheetTemplate(const QString& styleTemplate);
    void setFontSize(int size);
    int fontSize() const { return m_fontSize; }

    const QImage& buttonImage() const { return m_image; }
    CTipsWidget* tipWidget() const { return m_tipWidget; }
    QSequentialAnimationGroup* geometryGroup() const { return m_geometryGroup; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

protected slots:
    void onAnimationGroupFinished();
    void onTextAnimationGroupFinished();

private:
    void applyStyleSheet();

    QSequentialAnimationGroup* m_geometryGroup = nullptr;
    QSequentialAnimationGroup* m_textGroup = nullptr;  // built by subclasses or owners
    QString m_tipText;
    QPointer<CTipsWidget> m_tipWidget;
    QImage m_image;
    QString m_styleTemplate;
    int m_fontSize = 16;
};
