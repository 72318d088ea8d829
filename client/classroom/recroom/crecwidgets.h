#pragma once

#include "ktbasemsgbox.h"
#include "ktmessagebox.h"

#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QWidget>

class QLabel;
class QScreen;

// The recording modes of a recorded-lesson room.
// Logs where a control of the room shows on screen ("rec WHAT at x,y wxh"),
// for support logs and the demo's driver.
void logRECPlace(const QString& what, const QWidget* widget);

enum RECType {
    REC_TYPE_COURSEWARE = 0,  // only the courseware area is recorded
    REC_TYPE_WINDOW = 1,      // the whole window, teacher camera on
};

// One mode card of the mode dialog: a picture, a title, a description, a check
// mark while checked and, when asked, a recommended badge.
class CRECModelButton : public QPushButton {
    Q_OBJECT

public:
    explicit CRECModelButton(QWidget* parent = nullptr);

    void setPicture(const QString& path);
    void setTitle(const QString& text);
    void setDescription(const QString& text);
    void setRecommended(bool recommended);

    QLabel* pictureLabel() const { return m_picture; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* descriptionLabel() const { return m_description; }
    QLabel* checkMark() const { return m_checkMark; }
    QLabel* badge() const { return m_badge; }

public slots:
    void setChecked(bool checked);

private:
    QLabel* m_picture = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_checkMark = nullptr;
    QLabel* m_badge = nullptr;
};

// The dialog that asks how the lesson is recorded, before anything records.
// Its confirm button opens a confirmation box; only that box's right button
// emits sigBtRightClicked, and the box stays until the window closes it.
class CRECModelWidget : public KtBaseMsgBox {
    Q_OBJECT

public:
    CRECModelWidget(int width, int height, QWidget* parent = nullptr);
    ~CRECModelWidget() override;

    // Closes and forgets the confirmation box; with closeSelf the dialog too.
    void closeModel(bool closeSelf);
    // The start failed: the box says so and may be confirmed again.
    void onStartFailed();

    RECType type() const { return m_type; }
    CRECModelButton* coursewareCard() const { return m_coursewareCard; }
    CRECModelButton* windowCard() const { return m_windowCard; }
    CKtMessageBox* confirmBox() const { return m_confirmBox; }
    QLabel* hintLabel() const { return m_hint; }

    // The confirmation text of a mode.
    static QString confirmText(RECType type);

signals:
    void sigTypeChanged(RECType type);

public slots:
    void onBtRightClicked() override;
    void onTypeChanged();

private:
    QLabel* m_title = nullptr;
    QLabel* m_divider = nullptr;
    CRECModelButton* m_coursewareCard = nullptr;
    CRECModelButton* m_windowCard = nullptr;
    QLabel* m_hint = nullptr;
    QPointer<CKtMessageBox> m_confirmBox;
    RECType m_type = REC_TYPE_COURSEWARE;
};

// A button of the operator bar: an icon above the left and a text beside it.
class CRECIconButton : public QPushButton {
    Q_OBJECT

public:
    explicit CRECIconButton(QWidget* parent = nullptr);

    void setIconText(const QString& icon, const QString& text, int fontSize, int fontWeight);

    QLabel* iconLabel() const { return m_icon; }
    QLabel* textLabel() const { return m_text; }

private:
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
};

// The widget the recorder paints the live preview into: the toolkit never
// paints it, so its native window is left to the recorder.
class DisplayWidget : public QWidget {
    Q_OBJECT

public:
    explicit DisplayWidget(QWidget* parent = nullptr);
    QPaintEngine* paintEngine() const override { return nullptr; }
};

// The bar right of the recorded area: pause, end and restart, a tip line and
// the live preview. The preview's display lives in a separate tool window that
// follows the frame, because the recorder needs a native window of its own.
class CRECOperatorWidget : public QWidget {
    Q_OBJECT

public:
    explicit CRECOperatorWidget(QWidget* parent = nullptr);
    ~CRECOperatorWidget() override;

    void setTip(const QString& text);
    void setTipVisible(bool visible);
    void setButtonsEnabled(bool enabled);
    quintptr previewWinId();
    // Left untouched without a display.
    void previewSize(int& width, int& height) const;

    // 318 wide, as high as the screen's aspect gives; 318 x 178 without one.
    static QSize previewSizeFor(const QScreen* screen);
    static QSize previewSizeFor(const QSize& screenSize);

    CRECIconButton* pauseButton() const { return m_btPause; }
    CRECIconButton* stopButton() const { return m_btStop; }
    CRECIconButton* restartButton() const { return m_btRestart; }
    QWidget* buttonBar() const { return m_buttonBar; }
    QLabel* tipLabel() const { return m_tip; }
    QWidget* previewFrame() const { return m_previewFrame; }
    QWidget* previewHost() const { return m_previewHost; }
    DisplayWidget* display() const { return m_display; }

signals:
    void sigPauseREC();
    void sigStopREC();
    void sigRestartREC();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void followFrame();

    QSize m_previewSize;
    QWidget* m_buttonBar = nullptr;
    CRECIconButton* m_btPause = nullptr;
    CRECIconButton* m_btStop = nullptr;
    CRECIconButton* m_btRestart = nullptr;
    QLabel* m_tip = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_previewFrame = nullptr;
    QWidget* m_previewHost = nullptr;
    DisplayWidget* m_display = nullptr;
};
Q_DECLARE_METATYPE(RECType)
