#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// A reload button centred above a tip, shown when loading failed; a click
// asks the owner to load again.
class CReloadWidget : public QWidget {
    Q_OBJECT

public:
    explicit CReloadWidget(QWidget* parent = nullptr);
    ~CReloadWidget() override;

    void setButtonStyleSheet(const QString& styleSheet);
    // An empty text leaves the tip empty but shown.
    void setTipText(const QString& text);

    QPushButton* reloadButton() const { return m_reloadButton; }
    QLabel* tipLabel() const { return m_tipLabel; }

signals:
    void sigReload();

private:
    QPushButton* m_reloadButton = nullptr;
    QLabel* m_tipLabel = nullptr;
};
