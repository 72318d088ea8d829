#pragma once

#include "iconstylelistwidget.h"
#include "records/grouprecords.h"

#include <QStringList>
#include <QWidget>

class CElidedLabel;
class QPushButton;

// One applicant of the group room: the name and the agree button.
class CStudentNameItem : public QWidget {
    Q_OBJECT

public:
    explicit CStudentNameItem(QWidget* parent = nullptr);
    ~CStudentNameItem() override;

    void setItemInfo(const StudentNameItemInfo& info);

    const StudentNameItemInfo& info() const { return m_info; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QPushButton* agreeButton() const { return m_agreeButton; }

signals:
    void sigAgreedStudent(QString userId);

public slots:
    void onBtAgreedClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initUI();
    void initStyle();
    void updateName();

    StudentNameItemInfo m_info;
    CElidedLabel* m_nameLabel = nullptr;
    QPushButton* m_agreeButton = nullptr;
};

// The applicants of the teacher's group room window, five to a line; an
// agree admits the student while a seat is free.
class CStudentNameListWidget : public CIconStyleListWidget<CStudentNameItem, StudentNameItemInfo> {
    Q_OBJECT

public:
    explicit CStudentNameListWidget(QWidget* parent = nullptr);
    ~CStudentNameListWidget() override;

    // Both refresh where the list stands.
    void appendInfos(const QList<StudentNameItemInfo>& infos);
    // Each id takes out the first record that still has it.
    void removeInfos(const QStringList& userIds);
    bool isEmpty() const { return m_infos.isEmpty(); }
    void initItemWidget(CStudentNameItem* item) override;
    void updateScrollBarStyle();

public slots:
    void onVerticalScrollBarValueChanged(int value) override;
    void onAgreedStudentJoin(const QString& userId);
};
