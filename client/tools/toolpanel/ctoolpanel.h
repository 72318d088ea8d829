#pragma once

#include "net/request.h"
#include "net/response.h"

#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class CRedPacketsDialog;
class CTipsButton;
class QGridLayout;
class QJsonValue;
struct ExamSettingInfo;

// The teacher's "Tool Bar" popup: a grid of tool buttons whose presence,
// visibility, enabling and state texts follow the role and the lesson. The
// board tool bar owns the one panel, shows it and relays its signals.
// Main thread only.
class CToolPanel : public QWidget {
    Q_OBJECT

public:
    enum ToolButtonType {
        Roster = 0,
        KeyPoint = 1,
        Timer = 2,
        RandomSelection = 3,
        CompetitiveAnswer = 4,
        RedPackets = 5,
        AnswerTool = 6,
        ClassroomExam = 7,
        LittleBlackboard = 8,
        GroupRoom = 9,
        GoodsWindow = 10,
        StudyRoom = 11,
        VideoPK = 12,
    };

    explicit CToolPanel(QWidget* parent = nullptr);
    ~CToolPanel() override;

    void setAnswerState(int state, bool enabled);
    void updateAnswerButton();
    void setKeyPointEnabled(bool enabled);
    // The roster button only; no refresh touches it.
    void setRosterEnabled(bool enabled);
    void setExamState(bool inExam);
    void updateChooseButton();
    void setGroupRoomState(bool connecting);
    void setStudyRoomState(bool studying);
    void setPKState(bool running);
    void closeRedPacketsDialog();

    // Null for a type that was not built.
    CTipsButton* button(int type) const;
    bool isButtonShown(int type) const;
    QGridLayout* gridLayout() const { return m_gridLayout; }
    CRedPacketsDialog* redPacketsDialog() const;
    int answerState() const { return m_answerState; }

signals:
    void sigUserTimer();
    void sigShowCompetitiveAnswer();
    void sigShowFromAnswer();
    // The receiver owns `pExamSettingInfo`.
    void sigShowClassroomExamSetting(ExamSettingInfo* pExamSettingInfo, QStringList notices);
    void sigMarkKeyPoint();

public slots:
    void onBtRosterClicked();
    void onBtTimerClicked();
    void onBtChooseClicked();
    void onBtRedPacketsClicked();
    void onBtSpuClicked();
    void onBtExamClicked(bool enabledSocket);
    void onBtGroupRoomClicked();
    void onBtSelfStudyRoomClicked();
    void onBtPKClicked();
    void onQueryCommonGoodSpuPropertiesFinished();
    void onUpdateBtStatus();

private slots:
    void onGetExamSettingInfoCallBack(const KtVoCore::Request& request,
                                      const KtVoCore::Response& response);

private:
    void initUI();
    void initRECRoomUI();
    void initFrame(int width, int gridMargin);
    void initStyle();
    CTipsButton* createToolButton(QChar glyph, const QString& text, const QString& tip);
    void addButton(int type, CTipsButton* button, bool disabled);
    void layoutButtons();
    CTipsButton* updateButton(int type, const QString& tip);
    bool isButtonVisible(int type) const;
    bool isButtonDisabled(int type) const;
    void showNewToolDots();
    void parseExamPaperInfos(const QJsonValue& value, ExamSettingInfo* info);
    void parseExamPaperTypes(const QJsonValue& value, ExamSettingInfo* info);
    void closeMutexWidget(int type);
    QString chooseTip() const;
    void setStateText(int type, const QString& text, bool running);
    // Drops the sender's hover look and gives its rectangle (global) for a menu.
    QRect releaseHover(QWidget* button);

    QGridLayout* m_gridLayout = nullptr;
    QMap<int, QPair<CTipsButton*, bool>> m_buttonMap;
    QPointer<CRedPacketsDialog> m_redPacketsDialog;
    int m_answerState = 0;
};
