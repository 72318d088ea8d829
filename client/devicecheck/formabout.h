#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The about dialog over the home window: logo, version with a role tag and
// the state of the update check its opener runs. Its buttons only raise
// signals; the opener deletes it.
class FormAbout : public QWidget {
    Q_OBJECT

public:
    explicit FormAbout(QWidget* parent = nullptr);
    // True: an update was found and may be started; false: up to date, the
    // button left as it was.
    void setUpdateState(bool updateExists);

    QLabel* versionLabel() const { return m_versionLabel; }
    QLabel* updateLabel() const { return m_updateLabel; }
    QPushButton* updateButton() const { return m_updateButton; }
    QPushButton* closeButton() const { return m_closeButton; }

signals:
    void sigCloseAboutDialog();
    void sigStartUpdateFromAboutDialog();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_updateLabel = nullptr;
    QPushButton* m_updateButton = nullptr;
    QLabel* m_versionLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
};
