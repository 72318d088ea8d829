#pragma once

#include "arrowwidget.h"

// An arrow bubble whose drop shadow belongs to its main widget rather than to
// the whole bubble. Main thread only.
class CArrowShadowWidget : public CArrowWidget {
    Q_OBJECT

public:
    explicit CArrowShadowWidget(qint16 shadowSize = 0, int arrowPosition = BOTTOM_CENTER,
                                QWidget* parent = nullptr, bool closeOnDeactivate = false,
                                bool transparentForMouse = false);
    ~CArrowShadowWidget() override;
};
