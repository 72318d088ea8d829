#pragma once

#include <QPoint>
#include <QPointer>
#include <QVector>
#include <QWidget>

class CGuideTipMessage;
class QLabel;
class QStackedLayout;

// One tile of the guide's copied tool panel: a glyph over a caption. It
// takes no clicks; "state" "1" draws the blue frame.
class CGuidePageToolButton : public QWidget {
    Q_OBJECT

public:
    explicit CGuidePageToolButton(QWidget* parent = nullptr);
    void setIconAndText(QChar glyph, const QString& text);
    void setHighlighted(bool highlighted);

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
};

// Step 1: a copy of the Tool Bar button with a bubble above it.
class CToolBarGuidePage : public QWidget {
    Q_OBJECT

public:
    explicit CToolBarGuidePage(QWidget* parent);
    // `at` in this page's coordinates: the button's top centre.
    void showGuideAt(const QPoint& at);
    QLabel* toolBarLabel() const { return m_toolBarLabel; }

signals:
    void sigOkClicked();

private:
    QLabel* m_toolBarLabel = nullptr;
};

// Step 2: the copied, opened tool panel with the answer tool framed.
class CAnswerGuidePage : public QWidget {
    Q_OBJECT

public:
    explicit CAnswerGuidePage(QWidget* parent);
    // `at` in this page's coordinates: the button's top-left corner.
    void showGuideAt(const QPoint& at);
    QWidget* toolBarPanel() const { return m_toolBarPanel; }
    QLabel* toolBarLabel() const { return m_toolBarLabel; }
    CGuidePageToolButton* answerToolButton() const { return m_answerToolButton; }

signals:
    void sigOkClicked();

private:
    void buildPanel();

    CGuidePageToolButton* m_answerToolButton = nullptr;
    QWidget* m_toolBarPanel = nullptr;
    QLabel* m_toolBarLabel = nullptr;
};

// The first-use guide over the classroom window: two stacked steps on a
// dimming mask, drawn from copies only. Closing it deletes it.
class CGuidePageWidget : public QWidget {
    Q_OBJECT

public:
    // `points` in screen coordinates: the Tool Bar button's top centre,
    // then its top-left corner; further points are ignored.
    CGuidePageWidget(const QVector<QPoint>& points, QWidget* parent);

    // Shows step 1 (or closes without a point) and marks the guide as seen.
    void startGuide();
    void showToolBarStep();
    void showAnswerStep();

    const QVector<QPoint>& points() const { return m_points; }
    // The window the guide stands over (the mask's parent), null when none.
    QWidget* hostWidget() const { return m_host; }
    CToolBarGuidePage* toolBarPage() const { return m_toolBarPage; }
    CAnswerGuidePage* answerPage() const { return m_answerPage; }
    int currentStep() const;

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void standOverHost();
    QPoint localPoint(int index);
    void logStepShown(int step, QWidget* page);

    QStackedLayout* m_stackedLayout = nullptr;
    CToolBarGuidePage* m_toolBarPage = nullptr;
    CAnswerGuidePage* m_answerPage = nullptr;
    QVector<QPoint> m_points;
    QPointer<QWidget> m_host;
    bool m_closed = false;
};
