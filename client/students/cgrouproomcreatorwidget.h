#pragma once

#include "iconstylelistwidget.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWeakPointer>
#include <QWidget>

class CAutoElidedLabel;
class CCommonSearchEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class KtUserInfo;

// One student of the group room creator. The creator's full list owns the
// records; rows, lists and signals hold weak references and skip a record
// that is gone.
struct GRCStuInfo {
    QString uid;
    QString name;
    QString statusText;  // why he cannot be chosen now; empty when he can
    bool online = false;
    bool checked = false;
    bool selectable = true;  // false while the chosen list is full and he is not in it
    bool versionTooLow = false;
    bool applet = false;  // takes the lesson in a mini program
};

using GRCStuRef = QWeakPointer<GRCStuInfo>;

// A candidate row: check box, name and status.
class CCheckStudentItem : public QWidget {
    Q_OBJECT

public:
    explicit CCheckStudentItem(QWidget* parent = nullptr);
    void setItemInfo(const GRCStuRef& info);
    void setName(const QString& name);
    void setStatus(const QString& statusText, bool selectable);
    void setChecked(bool checked);

    QCheckBox* checkBox() const { return m_checkBox; }
    CAutoElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* statusLabel() const { return m_statusLabel; }
    GRCStuRef info() const { return m_info; }

signals:
    void stateChanged(GRCStuRef info);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCheckBox* m_checkBox = nullptr;
    CAutoElidedLabel* m_nameLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    GRCStuRef m_info;
};

// A chosen row: name, status and a remove button.
class CDeleteStudentItem : public QWidget {
    Q_OBJECT

public:
    explicit CDeleteStudentItem(QWidget* parent = nullptr);
    void setItemInfo(const GRCStuRef& info);

    CAutoElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QPushButton* removeButton() const { return m_removeButton; }

signals:
    void removed(QString uid);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CAutoElidedLabel* m_nameLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QPushButton* m_removeButton = nullptr;
    GRCStuRef m_info;
};

using CCheckStudentList = CIconStyleListWidgetEx<CCheckStudentItem, GRCStuRef>;
using CDeleteStudentList = CIconStyleListWidgetEx<CDeleteStudentItem, GRCStuRef>;

// The teacher's window for choosing students and opening a group room:
// candidates with a search on the left, the chosen on the right, at most
// the room's capacity. Closing deletes it.
class CGroupRoomCreatorWidget : public QWidget {
    Q_OBJECT

public:
    explicit CGroupRoomCreatorWidget(QWidget* parent = nullptr);
    ~CGroupRoomCreatorWidget() override;

    void setMaxStudentCount(int count);
    // A new list keeps the chosen students that it holds again (by uid).
    void setStudentList(const QList<QSharedPointer<GRCStuInfo>>& students);

    int maxStudentCount() const { return m_maxStudentCount; }
    const QList<QSharedPointer<GRCStuInfo>>& allStudents() const { return m_allStudents; }
    const QList<GRCStuRef>& shownStudents() const { return m_shownStudents; }
    const QList<GRCStuRef>& chosenStudents() const { return m_chosenStudents; }
    CCheckStudentList* candidateList() const { return m_candidateList; }
    CDeleteStudentList* chosenList() const { return m_chosenList; }
    QWidget* candidateEmptyPage() const { return m_candidateEmpty; }
    QLabel* candidateEmptyLabel() const { return m_candidateEmptyLabel; }
    QWidget* chosenEmptyPage() const { return m_chosenEmpty; }
    QLabel* onlineLabel() const { return m_onlineLabel; }
    QLabel* countLabel() const { return m_countLabel; }
    QPushButton* openButton() const { return m_openButton; }
    CCommonSearchEdit* searchEdit() const { return m_searchEdit; }
    int onlineCount() const { return m_onlineCount; }

signals:
    void sigOpenGroupRoom(QStringList userIds);
    void sigSelectedUidList(QMap<QString, QString> selected);

public slots:
    void onBtRightClicked();
    void onStudentStatusChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initUI();
    QWidget* makePanel(bool candidates);
    void filterStudents();
    void refreshStudentList(bool refilter);
    void refreshSelectedList();
    void setStudentsSelectable(bool selectable, bool refresh);
    void setOnlineCount(int online, int total);
    void initCheckItem(CCheckStudentItem* item);
    void initDeleteItem(CDeleteStudentItem* item);
    void onSearchTextChanged(const QString& text);
    void onItemStateChanged(const GRCStuRef& info);
    void onItemRemoved(const QString& uid);
    void onUpdateUserInfo(const KtUserInfo& user);

    CCheckStudentList* m_candidateList = nullptr;
    QWidget* m_candidateEmpty = nullptr;
    QLabel* m_candidateEmptyLabel = nullptr;
    QLabel* m_onlineLabel = nullptr;
    CDeleteStudentList* m_chosenList = nullptr;
    QWidget* m_chosenEmpty = nullptr;
    QLabel* m_countLabel = nullptr;
    QPushButton* m_openButton = nullptr;
    CCommonSearchEdit* m_searchEdit = nullptr;
    int m_maxStudentCount = 0;
    QString m_filterText;
    int m_onlineCount = 0;
    QList<QSharedPointer<GRCStuInfo>> m_allStudents;
    QList<GRCStuRef> m_shownStudents;
    QList<GRCStuRef> m_chosenStudents;
    int m_loggedChosen = 0;  // the count last logged
};
