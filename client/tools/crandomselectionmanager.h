#pragma once

#include "records/rankrecords.h"

#include <QRect>

class QWidget;

// Stand-in of the random selection's manager until the teacher tools area
// replaces it: logs each request and keeps only whether it would be shown.
class CRandomSelectionManager {
public:
    static CRandomSelectionManager* instance();

    void showRandomSelection(int mode, const RandomSelectionInfo& info, const QRect& area,
                             QWidget* parent);
    void closeRandomSelection();
    void lowerRandomSelection();
    bool isRandomSelectionShown() const { return m_shown; }

private:
    bool m_shown = false;
};
