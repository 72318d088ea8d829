#pragma once

#include "quizenums.h"
#include "records/coursewarerecords.h"

#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class CCirclePanel;
class CClearPanel;
class CCoordinatePanel;
class CCoursePanel;
class CEraserPanel;
class CGuidePageWidget;
class CImageButton;
class CLinePanel;
class CPenPanel;
class CPolygonPanel;
class CTextPanel;
class CToolPanel;
class QKeyEvent;
class QLabel;
class QLineEdit;
struct ExamSettingInfo;

// The teacher's board tool bar under the courseware page. On its left the
// ten drawing tools, most with an option panel that opens while the pointer
// rests on the tool; on its right the "Tool Bar" button with the classroom
// tool popup (the one CToolPanel, its child), the resource library with the
// course list, the page controls and the three course-type buttons. It
// draws nothing: every choice becomes a palette message ("PALETTE_EVENT")
// and every course or page change a course message ("COURSE_EVENT") for the
// courseware page; in the classroom the page is written into the session
// before signalling is asked to switch, as signalling reads it from there.
// Main thread only.
class CPaletteWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int paletteType READ paletteType WRITE setPaletteType NOTIFY PaletteTypeChanged)
    Q_PROPERTY(int orxCourseType READ orxCourseType)
    Q_PROPERTY(AnswerState formAnswerStatus READ formAnswerStatus WRITE setFormAnswerStatus NOTIFY
                   FormAnswerStatusChanged)

public:
    // Palette types, in their order on the bar.
    enum Tool {
        Pointer = 1,
        Select = 2,
        Pen = 3,
        Eraser = 4,
        Polygon = 5,
        Circle = 6,
        Line = 7,
        Coordinate = 8,
        Text = 9,
        Clear = 10
    };
    // Course types: none yet, the learning-platform ("orx") course, a
    // document, the draft board of 100 pages.
    enum Course { NoCourse = -1, OrxCourse = 0, DocumentCourse = 1, DraftCourse = 2 };

    // `classroom`: built for the classroom window (signalling is asked to
    // load and switch courses), else for the recorded-lesson room.
    CPaletteWidget(bool classroom, QWidget* parent);
    ~CPaletteWidget() override;

    int paletteType() const { return m_paletteType; }
    void setPaletteType(int type);
    int orxCourseType() const { return m_orxCourseType; }
    AnswerState formAnswerStatus() const { return m_formAnswerStatus; }
    void setFormAnswerStatus(AnswerState state);
    // The answer state as a number (1: the answer tool opens the question
    // setting), as the classroom reads it.
    int answerMode() const { return static_cast<int>(m_formAnswerStatus); }

    // The classroom windows' operations.
    void showToolBarGuide();
    void closeToolBarGuide();
    void showToolPanel();
    void closeToolPanel();
    void closeRedPacketsDialog();
    void updateRandomSelectionTip();
    void clearAnswerToolTip();
    void setGroupRoomConnecting(bool connecting);
    void setSelfStudying(bool studying);
    void setVideoPKRunning(bool running);
    // The answer tool (and with it the roster) enabled or not.
    void updateAnswerToolState(bool enabled);
    // Enabled when not locked and the session has documents or media files.
    void setResourceLibraryEnabled(bool locked);
    // The Tool Bar button's size and loading animation by the lesson's state.
    void updateToolBarButton();

    // Course types and pages.
    void setOrxCourseType(int type, bool notify);
    void ChangePageNum();
    void handlePageKey(QKeyEvent* event);
    // A document tab opened (0) or closed (1).
    void updateCurrentCourseware(int kind, const QString& id);
    int currentPage() const;
    int pageCount() const;
    // The document on show: the self tutor's pre- or after-lesson one before
    // and after the lesson, else the course list's current one.
    CourseWareForTeacher* currentDocument();

    // Parts, for the windows and the tests.
    CToolPanel* toolPanel() const;
    CImageButton* toolBarButton() const { return m_toolBarButton; }
    QPushButton* toolButton(int type) const { return m_toolButtons.value(type); }
    QPushButton* currentToolButton() const { return m_currentToolButton; }
    QWidget* optionPanel(int type) const;
    QWidget* shownPanel() const { return m_shownPanel; }
    QTimer* panelHideTimer() { return &m_panelHideTimer; }
    CPenPanel* penPanel() const;
    CPolygonPanel* polygonPanel() const;
    CLinePanel* linePanel() const;
    CCoordinatePanel* coordinatePanel() const;
    CTextPanel* textPanel() const;
    CClearPanel* clearPanel() const;
    CCirclePanel* circlePanel() const;
    CEraserPanel* eraserPanel() const;
    CCoursePanel* coursePanel() const;
    CGuidePageWidget* guidePage() const;
    QPushButton* resourceButton() const { return m_resourceButton; }
    QPushButton* previousButton() const { return m_lastPageButton; }
    QPushButton* nextButton() const { return m_nextPageButton; }
    QPushButton* orxButton() const { return m_orxButton; }
    QPushButton* documentButton() const { return m_pptButton; }
    QPushButton* draftButton() const { return m_draftButton; }
    QLineEdit* pageInput() const { return m_pageInput; }
    QLabel* pageTotalLabel() const { return m_pageTotalLabel; }
    QTimer* keyTimer() { return &m_keyTimer; }
    int orxPageTotal() const { return m_orxPageTotal; }
    int draftPage() const { return m_draftPage; }
    bool previousLookEnabled() const { return m_previousEnabled; }
    bool nextLookEnabled() const { return m_nextEnabled; }

    // Looks the tests compare with.
    static QString toolButtonSheet(bool selected);
    static QString resourceButtonSheet(bool enabled);
    static QString arrowSheet(bool enabled);

signals:
    void sendPaletteMessage(QString eventName, QString strJson);
    void sendOrxMessage(QString eventName, QString strJson);
    void PaletteTypeChanged(int type);
    void FormAnswerStatusChanged(AnswerState state);
    void OrxCourseTypeChanged(int type, bool notify);
    void sigShowFromAnswer();
    void sigUserTimer();
    void sigShowCompetitiveAnswer();
    void sigMarkKeyPoint();
    // The receiver owns `pExamSettingInfo`; relayed in the recorded-lesson
    // room only.
    void sigShowClassroomExamSetting(ExamSettingInfo* pExamSettingInfo, QStringList notices);
    void sigMediaPlay(MediaInfo media);
    void CoursewareInfoUpdate();
    void sigOrxEmpty();
    // Raised by the windows.
    void sigUpdateBtStatus();
    void sigClassroomExamStatusChanged();
    void sigHidePptBtn();
    void sigShowPptBtn();

public slots:
    void OnPaletteEventChanged(QString json);
    void OnColorChanged(QString colour);
    void onFormAnswerStatusChanged(AnswerState state);
    void onGetCurrentPaletteMsg();
    void onUpdateAnswerBtnStatus();
    void GenPaletteMessage();
    void OnOrxCourseTypeChanged(int type, bool notify);
    void OnLastPageClicked();
    void OnNextPageClicked();
    void onCoursePageChanged(int page);
    void onCurWhiteboardDataResponse(int type, int page);
    void OnUpdateDraftPageNum(int type, int page);
    void onOrxPageNumUpdate(int total);
    void gotoOrxCourse();
    void onSendOrxDoAnswer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void initUI();
    void initOptionPanels();
    void initStyle();
    void connectCourseControls();

    // Tools.
    void onToolButtonClicked(int type);
    void resetToolButton();
    void selectTool(int type);
    void highlightToolButton();
    void updateCircleIcon();
    void updateLineIcon();
    // Asks the type's panel for its message (select false).
    void askPanelMessage(int type);
    void showOptionPanel(int type, bool show);
    int typeOfPanel(const QObject* panel) const;
    int typeOfButton(const QObject* button) const;
    QString panelColour(int type) const;
    void onPanelEvent(int type, const QString& json, bool select);

    // Hover panels, the popup and the answer tool.
    void onHoverEnter(int type);
    void onHoverLeave(int type);
    void onPanelHideTimeout();
    void placeToolPanel();
    void logToolBarButtonPlace();
    void logToolPlaces();
    void onClassroomExamStatusChanged();
    void onPopupAskedForAnswerTool();
    void setResourceLook(bool enabled);
    void onResourceButtonClicked();

    // Course types and pages.
    void onOrxButtonClicked();
    void onDocumentButtonClicked();
    void onDraftButtonClicked();
    void updateCourseTypeButtons();
    void setArrowLooks(bool previousEnabled, bool nextEnabled);
    void setPreviousLook(bool enabled);
    void setNextLook(bool enabled);
    void setPageInputEnabled(bool enabled);
    void turnPageByKey(int key);
    bool filterPageInput(QEvent* event);
    void takeTypedPage(const QString& how);
    void onCourseEvent(int kind, const QString& message);
    // Adds "courseProgress" and emits the course message; its text.
    QString sendCourse(QVariantMap body);
    void switchPageAtServer(int type);
    QVariantMap orxTurned();
    bool documentTurned(CourseWareForTeacher& document, bool namedByKind, QVariantMap& body);
    QVariantMap draftTurned();
    void track(const char* eventId);
    void trackPageInput(const QMap<QString, QString>& params);
    int orxPages() const;

    int m_paletteType = Pen;
    int m_orxCourseType = NoCourse;
    AnswerState m_formAnswerStatus = AnswerState::IDLE;
    bool m_classroom = true;
    QPointer<QWidget> m_owner;

    QMap<int, QPushButton*> m_toolButtons;
    QPointer<QPushButton> m_currentToolButton;
    QPointer<QWidget> m_shownPanel;
    QPointer<QWidget> m_pendingHide;
    QTimer m_panelHideTimer;
    QPointer<CToolPanel> m_toolPanel;
    QPointer<CGuidePageWidget> m_guidePage;
    CImageButton* m_toolBarButton = nullptr;
    QString m_loggedButtonPlace;
    QStringList m_loggedToolPlaces;
    QString m_loggedPanelPlace;

    QPointer<CPenPanel> m_penPanel;
    QPointer<CPolygonPanel> m_polygonPanel;
    QPointer<CLinePanel> m_linePanel;
    QPointer<CCoordinatePanel> m_coordinatePanel;
    QPointer<CTextPanel> m_textPanel;
    QPointer<CClearPanel> m_clearPanel;
    QPointer<CCirclePanel> m_circlePanel;
    QPointer<CEraserPanel> m_eraserPanel;
    QPointer<CCoursePanel> m_coursePanel;

    QPushButton* m_resourceButton = nullptr;
    bool m_resourceEnabled = false;
    QPushButton* m_lastPageButton = nullptr;
    QPushButton* m_nextPageButton = nullptr;
    QPushButton* m_orxButton = nullptr;
    QPushButton* m_pptButton = nullptr;
    QPushButton* m_draftButton = nullptr;
    QLineEdit* m_pageInput = nullptr;
    QLabel* m_pageTotalLabel = nullptr;
    bool m_previousEnabled = false;
    bool m_nextEnabled = true;

    int m_orxPageTotal = 1;
    int m_draftPage = 1;
    QTimer m_keyTimer;
};
