#pragma once

#include <QString>
#include <QWidget>

class CSwitchToTutorItem;
class CSwitchToTutorListItem;
class QLabel;
class QListWidget;

// The lecturer's form while the tutors are asked to take the class over:
// rows of three tutors, each loading until the tutor has accepted. Grows
// from 330 x 190 to 330 x 260 with its second row and never shrinks back.
class CFormSwitchToTutor : public QWidget {
    Q_OBJECT

public:
    explicit CFormSwitchToTutor(QWidget* parent = nullptr);
    ~CFormSwitchToTutor() override;

    void addTutor(const QString& tutorId, const QString& name, const QString& status);
    CSwitchToTutorItem* findTutorItem(const QString& tutorId) const;
    void setTutorStatus(const QString& tutorId, const QString& status);
    bool isAllSwitched() const;

    QListWidget* tutorList() const { return m_tutorList; }
    int rowCount() const;
    CSwitchToTutorListItem* rowAt(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initUI();

    QListWidget* m_tutorList = nullptr;
};
