#pragma once

#include <QChar>
#include <QPointer>
#include <QPushButton>
#include <QString>

// The stroke or fill choice of the shape panel: a small square at the left,
// outlined (render type 0) or filled (any other) in the button's colour, and
// a description laid flush right.
class CMultiSourceBtnV2 : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool m_bSelected READ isSelected WRITE setSelected)
    Q_PROPERTY(int m_dwRenderType READ renderType WRITE setRenderType)
    Q_PROPERTY(int m_dwStokeWidth READ stokeWidth WRITE setStokeWidth)
    Q_PROPERTY(QChar m_strFontText READ fontText WRITE setFontText)
    Q_PROPERTY(QString m_strColor READ color WRITE setColor)
    Q_PROPERTY(QString m_strBtnDesc READ btnDesc WRITE setBtnDesc)

public:
    explicit CMultiSourceBtnV2(QWidget* parent = nullptr);

    bool isSelected() const { return m_bSelected; }
    void setSelected(bool selected) { m_bSelected = selected; }
    // Read by the next setColor only.
    int renderType() const { return m_dwRenderType; }
    void setRenderType(int type) { m_dwRenderType = type; }
    int stokeWidth() const { return m_dwStokeWidth; }
    void setStokeWidth(int width) { m_dwStokeWidth = width; }
    QChar fontText() const { return m_strFontText; }
    void setFontText(QChar glyph);
    QString color() const { return m_strColor; }
    // Restyles the square by the render type; an invalid colour keeps the
    // one there was.
    void setColor(const QString& colour);
    QString btnDesc() const { return m_strBtnDesc; }
    void setBtnDesc(const QString& text) { m_strBtnDesc = text; }

    QPushButton* square() const { return m_square; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bSelected = false;
    int m_dwRenderType = 0;
    int m_dwStokeWidth = 0;
    QChar m_strFontText;
    QString m_strColor;
    QString m_strBtnDesc;
    QPointer<QPushButton> m_square;
};
