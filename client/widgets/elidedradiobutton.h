#pragma once

#include <QRadioButton>

// A radio button whose text is shortened once to the width it has.
class CElidedRadioButton : public QRadioButton {
    Q_OBJECT

public:
    explicit CElidedRadioButton(QWidget* parent = nullptr);
    ~CElidedRadioButton() override;

    // Elides at the right to the current width less 15 px (30 px for a text
    // with a digit); an empty text changes nothing. A later resize does not
    // elide again.
    void setElidedText(const QString& text);
    // The pixel size becomes the point size plus 2.
    void setFont(QFont font);
};
