#pragma once

#include "records/coursewarerecords.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class CToolPanel;
class QKeyEvent;
class QPushButton;
struct ExamSettingInfo;

// Stand-in of the board tool bar until the board and screenshot area
// replaces it: it has every signal the classroom connects and logs every
// operation; only its answer mode (1 = quiz setting, following the answer
// state) is kept. Like the real bar it makes the one teacher tool panel as
// its hidden child, shows it from its one button ("工具栏"), passes the state
// changes on to it and relays its signals. The button's and the panel's
// places are logged for the demo's driver.
class CPaletteWidget : public QWidget {
    Q_OBJECT

public:
    explicit CPaletteWidget(QWidget* parent = nullptr);

    void handlePageKey(QKeyEvent* event);
    void showToolBarGuide();
    void closeToolBarGuide();
    void closeRedPacketsDialog();
    void setSelfStudying(bool studying);
    void setResourceLibraryEnabled(bool enabled);
    void setVideoPKRunning(bool running);
    void setGroupRoomConnecting(bool connecting);
    void clearAnswerToolTip();
    void updateRandomSelectionTip();
    // `state` 0 opened or 1 closed.
    void updateCurrentCourseware(int state, const QString& id);

    int answerMode() const { return m_answerMode; }
    void setAnswerMode(int mode);

    // The answer tool (and with it the roster) enabled or not.
    void updateAnswerToolState(bool enabled);
    // Shows the tool panel just above the bar.
    void showToolPanel();
    CToolPanel* toolPanel() const;
    QPushButton* toolBarButton() const { return m_toolBarButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

public slots:
    void onFormAnswerStatusChanged(QString status);
    void onUpdateAnswerBtnStatus();
    void onOrxPageNumUpdate(int pageCount);
    void onCoursePageChanged(int page);
    void onGetCurrentPaletteMsg();

signals:
    void sendPaletteMessage(QString type, QString data);
    void sendOrxMessage(QString type, QString data);
    void CoursewareInfoUpdate();
    void sigShowFromAnswer();
    void sigMediaPlay(MediaInfo media);
    void sigOrxEmpty();
    void sigShowCompetitiveAnswer();
    void sigUserTimer();
    void sigClassroomExamStatusChanged();
    void sigUpdateBtStatus();
    void sigShowPptBtn();
    void sigHidePptBtn();
    void OrxCourseTypeChanged(int courseType);
    // Relayed from the tool panel.
    void sigMarkKeyPoint();
    void sigShowClassroomExamSetting(ExamSettingInfo* pExamSettingInfo, QStringList notices);

private:
    // No question yet: the answer tool opens the question setting.
    int m_answerMode = 1;
    QPointer<CToolPanel> m_toolPanel;
    QPushButton* m_toolBarButton = nullptr;
};
