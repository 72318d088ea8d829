#pragma once

#include <QChar>
#include <QPointer>
#include <QPushButton>
#include <QString>

// A row of the clear panel: an icon glyph, a description and, for rows built
// with one, a detail line. The inner buttons ignore the mouse, so the row
// takes every click; it turns black while the pointer is over it.
class CClearButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QChar m_strFontText READ fontText WRITE setFontText)
    Q_PROPERTY(QString m_strIconDesc READ iconDesc WRITE setIconDesc)
    Q_PROPERTY(QString m_strIconDescDetail READ iconDescDetail WRITE setIconDescDetail)

public:
    CClearButton(bool hasDetail, QWidget* parent = nullptr);

    QChar fontText() const { return m_strFontText; }
    void setFontText(QChar glyph);
    QString iconDesc() const { return m_strIconDesc; }
    void setIconDesc(const QString& text);
    QString iconDescDetail() const { return m_strIconDescDetail; }
    // On a row without a detail line the text is only kept.
    void setIconDescDetail(const QString& text);

    QPushButton* iconButton() const { return m_icon; }
    QPushButton* descButton() const { return m_desc; }
    QPushButton* detailButton() const { return m_detail; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Look { Built, Entered, Left };
    void applyLook(Look look);

    QChar m_strFontText;
    QString m_strIconDesc;
    QString m_strIconDescDetail;
    QPointer<QPushButton> m_icon;
    QPointer<QPushButton> m_desc;
    QPointer<QPushButton> m_detail;
};
