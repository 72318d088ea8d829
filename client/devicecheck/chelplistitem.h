#pragma once

#include <QWidget>

class CLoadingLabel;
class QLabel;

// One row of the help centre's device info page: an icon, the title, a
// loading animation while the check runs, then the measured value, the
// verdict (green while "good", red otherwise) and a line of advice.
class CHelpListItem : public QWidget {
    Q_OBJECT

public:
    CHelpListItem(const QString& title, QWidget* parent = nullptr);
    ~CHelpListItem() override;

    void setIcon(const QString& path);
    void setValueText(const QString& text);
    void setResultText(const QString& text);
    void setTipText(const QString& text);
    void setGood(bool good);
    // Texts emptied, colours back to "good", the animation running again.
    void startLoading();

public slots:
    void stopLoading(bool good = true);

private:
    friend struct HelpPagesTestAccess;

    void makeLoadingLabel();

    QLabel* m_iconLabel = nullptr;
    CLoadingLabel* m_loadingLabel = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLabel* m_resultLabel = nullptr;
    QLabel* m_tipLabel = nullptr;
};
