/*
 * Keeps one value in two scales: the slider holds the percentage, m_curValue the scaled result,
 * and the signal hands out the latter with the key.
 */
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class CfaceSlider;
class QLabel;

// One beauty parameter row: its label and a 0-100 slider standing for
// 0-maxValue.
class CfaceItem : public QWidget {
    Q_OBJECT

public:
    explicit CfaceItem(QWidget* parent = nullptr);
    ~CfaceItem() override;

    void setLabelText(const QString& text);
    void setKey(const QString& key) { m_key = key; }
    // Call this before moving the slider: a later change of the maximum does not recompute
    // m_curValue.
    void setMaxValue(double maxValue) { m_maxValue = maxValue; }
    CfaceSlider* slider() const { return m_slider; }
    QString key() const { return m_key; }
    double curValue() const { return m_curValue; }

signals:
    void sigFaceItemChanged(QString key, double value);

public slots:
    void onValueChange(int value);
    void onMouseReleased();

private:
    // QPointer turns null if the child is deleted first, so slider() can return null then.
    QPointer<CfaceSlider> m_slider;
    QPointer<QLabel> m_nameLabel;
    QString m_key;
    double m_curValue = 0;
    double m_maxValue = 0;
};
