#pragma once

#include "loadingstate.h"

#include <QWidget>

class CLoadingLabel;
class QLabel;

// A loading animation centred above an optional tip, shown while a list or
// panel loads.
class CLoadingWidget : public QWidget {
    Q_OBJECT

public:
    explicit CLoadingWidget(QWidget* parent = nullptr);
    ~CLoadingWidget() override;

    void setLoadingFile(const QString& path);
    void setLoadingSize(int width, int height);
    // An empty text hides the tip.
    void setTipText(const QString& text);
    void updateState(LoadingState state);

    CLoadingLabel* loadingLabel() const { return m_loadingLabel; }
    QLabel* tipLabel() const { return m_tipLabel; }

private:
    CLoadingLabel* m_loadingLabel = nullptr;
    QLabel* m_tipLabel = nullptr;
};
