#pragma once

#include "cpaletteoptionpanel.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CRoundButton;

// The option panel of the eraser: five sizes from 14 to 40 px, the chosen
// one ringed.
class CEraserPanel : public CPaletteOptionPanel {
    Q_OBJECT
    Q_PROPERTY(int m_dwRadius READ radius WRITE setRadius)

public:
    explicit CEraserPanel(QWidget* parent = nullptr);

    int radius() const { return m_dwRadius; }
    void setRadius(int radius) { m_dwRadius = radius; }

    // Sends {"radius", "type": "eraser"} in the indented form.
    void GenPaletteMessage(int radius, bool byUser);

    CRoundButton* sizeButton(int index) const { return m_buttons.value(index); }
    CRoundButton* activeButton() const { return m_active; }

private:
    void onSizeClicked(int index);

    int m_dwRadius = 40;
    QList<CRoundButton*> m_buttons;
    QPointer<CRoundButton> m_active;
};
