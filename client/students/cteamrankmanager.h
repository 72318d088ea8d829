#pragma once

// The team results after a team lesson on a student's client: the teams'
// PK board, then the own team's member board, each in a window over a
// dimming mask; when the student is done the questionnaire is asked for.
// Main thread only.
#include "records/rankrecords.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class CMaskWidget;
class CSmoothImageLabel;
class CStudentHeadWidget;
class QLabel;
class QMovie;
class QPushButton;
class QScrollArea;

// A team row of the PK board.
class CTeamItemWidget : public QWidget {
    Q_OBJECT

public:
    explicit CTeamItemWidget(QWidget* parent = nullptr);
    ~CTeamItemWidget() override;

    void setRank(int rank);
    void setName(const QString& name);
    void setCoinNum(const QString& coins);
    void setPraiseNum(const QString& praises);
    void setHighlight(bool highlight);

    bool isHighlighted() const { return m_highlight; }
    QLabel* rankLabel() const { return m_rankLabel; }
    QString nameText() const;
    QString coinText() const;
    QString praiseText() const;
    QWidget* panel() const { return m_panel; }

private:
    void restyle();

    bool m_highlight = false;
    QWidget* m_panel = nullptr;
    QLabel* m_rankLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_coinLabel = nullptr;
    QLabel* m_praiseLabel = nullptr;
};

// A member card of the member board.
class CUserItemWidget : public QWidget {
    Q_OBJECT

public:
    explicit CUserItemWidget(QWidget* parent = nullptr);
    ~CUserItemWidget() override;

    void setHead(const QString& url);
    void setName(const QString& name);
    void setCoinNum(const QString& coins);
    void setPraiseNum(const QString& praises);
    void setHighlight(bool highlight);

    bool isHighlighted() const { return m_highlight; }
    QString nameText() const;
    QString coinText() const;
    QString praiseText() const;
    QWidget* panel() const { return m_panel; }

private:
    void restyle();

    bool m_highlight = false;
    QWidget* m_panel = nullptr;
    CStudentHeadWidget* m_head = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_coinLabel = nullptr;
    QLabel* m_praiseLabel = nullptr;
};

// The white board: the rank sentence, the content area and "继续".
class CTeamBoardWidget : public QWidget {
    Q_OBJECT

public:
    explicit CTeamBoardWidget(QWidget* parent = nullptr);
    ~CTeamBoardWidget() override;

    void setRankText(const QString& type, int rank);
    QWidget* contentArea() const { return m_content; }
    QString rankText() const;
    QString type() const { return m_type; }
    QPushButton* continueButton() const { return m_continue; }

signals:
    void sigConfirm();

private:
    void onContinue();

    QWidget* m_content = nullptr;
    QLabel* m_rankLabel = nullptr;
    QPushButton* m_continue = nullptr;
    QString m_type;
};

// One result window over its mask.
class CTeamRankWidget : public QWidget {
    Q_OBJECT

public:
    explicit CTeamRankWidget(QWidget* parent = nullptr);
    ~CTeamRankWidget() override;

    void setPKGroupList(const QList<pkGroupInfo>& groups);
    void setUserGroupList(const QList<userGroupInfo>& users);

    QString type() const { return m_type; }
    QString title() const;
    CTeamBoardWidget* board() const { return m_board; }
    QPushButton* closeButton() const { return m_closeButton; }
    QLabel* confettiLabel() const;
    QList<CTeamItemWidget*> teamRows() const;
    QList<CUserItemWidget*> memberCards() const;
    // The scroll area of the member board (null on the PK board).
    QScrollArea* memberScrollArea() const { return m_memberScroll; }

    // "1w+" from 10000 on, else the number.
    static QString countText(int count);
    // The first `keep` characters and "..." once the name has that many.
    static QString shortName(const QString& name, int keep);

signals:
    void sigConfirm(QString type);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void hideConfetti();

    CTeamBoardWidget* m_board = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_closeButton = nullptr;
    QScrollArea* m_memberScroll = nullptr;
    QString m_type;
    QPointer<CSmoothImageLabel> m_confetti;
    QPointer<QMovie> m_movie;
};

class CTeamRankManager : public QObject {
    Q_OBJECT

public:
    static CTeamRankManager* instance();

    // Takes both lists of the payload (its pointers are null afterwards) and
    // shows the boards they make.
    void showTeamRank(rankData& data);
    // True while either team result board exists.
    bool isShowing() const;

    CTeamRankWidget* pkGroupWindow() const { return m_pkGroupWindow; }
    CTeamRankWidget* userGroupWindow() const { return m_userGroupWindow; }

private:
    CTeamRankManager() = default;
    void onPKGroupConfirm(const QString& type);
    void onUserGroupConfirm();
    static void requestQuestionnaire();
    static void dropWindow(QPointer<CTeamRankWidget>& window);

    QPointer<CTeamRankWidget> m_pkGroupWindow;
    QPointer<CTeamRankWidget> m_userGroupWindow;
};
