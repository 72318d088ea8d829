#pragma once

#include <QString>
#include <QWidget>

class CElidedLabel;
class CLoadingExLabel;

// One tutor in the lecturer's waiting form: a loading mark until the tutor
// has accepted ("SWITCHED"), then a done mark, and the tutor's name.
class CSwitchToTutorItem : public QWidget {
    Q_OBJECT

public:
    explicit CSwitchToTutorItem(QWidget* parent = nullptr);
    ~CSwitchToTutorItem() override;

    void setTutorInfo(const QString& tutorId, const QString& name, const QString& status);
    void setStatus(const QString& status);
    QString status() const { return m_status; }
    QString tutorId() const { return m_tutorId; }
    QString tutorName() const { return m_tutorName; }
    // A loading label state: 1 loading, 2 done, 3 failed.
    void setLoadingState(int state);
    int loadingState() const { return m_loadingState; }

    CLoadingExLabel* loadingLabel() const { return m_loadingLabel; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }

private:
    CLoadingExLabel* m_loadingLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QString m_tutorId;
    QString m_tutorName;
    QString m_status;
    int m_loadingState = 0;
};
