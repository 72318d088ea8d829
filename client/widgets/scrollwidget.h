#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// A transparent widget with a frameless scroll area and slim scroll bars; the
// owner adds its items to m_contentLayout, which fills from the top.
class CScrollWidget : public QWidget {
    Q_OBJECT

public:
    explicit CScrollWidget(QWidget* parent = nullptr);
    ~CScrollWidget() override;

    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_contentWidget = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
};
