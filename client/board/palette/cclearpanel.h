#pragma once

#include "cpaletteoptionpanel.h"

#include <QList>
#include <QWidget>

class CClearButton;

// The option panel of the clear tool: delete by a selection box, delete the
// selected drawings, clear the page. Each click sends its action at once.
class CClearPanel : public CPaletteOptionPanel {
    Q_OBJECT
    Q_PROPERTY(int m_dwClearType READ clearType WRITE setClearType)

public:
    explicit CClearPanel(QWidget* parent = nullptr);

    // The action chosen last (1 to 3).
    int clearType() const { return m_dwClearType; }
    void setClearType(int type) { m_dwClearType = type; }

    void GenPaletteMessage(bool byUser);

    CClearButton* row(int clearType) const { return m_rows.value(clearType - 1); }

private:
    void onRowClicked(int clearType);

    int m_dwClearType = 1;
    QList<CClearButton*> m_rows;
};
