#pragma once

#include <QWidget>

class CElidedLabel;
class QLabel;
struct StudentStatise;

// One row of the muster roster: online dot, name, device, client version,
// sign-in state, coins, praises and the lesson's exam answers. Main thread
// only.
class MusterRosterItem : public QWidget {
    Q_OBJECT

public:
    MusterRosterItem(int examCount, const StudentStatise& row, QWidget* parent = nullptr);
    ~MusterRosterItem() override;

    // Shows the sign-in state (rich text).
    void setSignState(const QString& state);
    // What a sign-in state shows, letter case ignored.
    static QString signStateText(const QString& state);
    // What a device kind ("ua") shows, letter case ignored; "--" when unknown.
    static QString deviceText(const QString& ua);
    // What a client version shows.
    static QString versionText(const QString& version);

private:
    QLabel* m_deviceLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_signedLabel = nullptr;
    QLabel* m_praiseLabel = nullptr;
    QLabel* m_coinLabel = nullptr;
    QLabel* m_answerLabel = nullptr;
    QLabel* m_rightLabel = nullptr;
    QLabel* m_errorLabel = nullptr;
};
