#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;

// A slim tool bar for marking up a picture: Move, Rectangle, Ellipse, Arrow,
// Mosaic (hidden), Text, then Cancel and Confirm. Every click reports the
// button's tool number with scrawlType (0 move, 2 rectangle, 3 ellipse,
// 4 arrow, 5 mosaic, 6 text, 11 cancel, 12 confirm). No window places it yet.
class ScrawlBar : public QWidget {
    Q_OBJECT

public:
    explicit ScrawlBar(QWidget* parent = nullptr);
    ~ScrawlBar() override;

    void uncheckAll();
    // A button's look from a strip of `states` slices side by side (normal,
    // hover, pressed and checked, disabled); "a;b" gives the checked states
    // the second strip.
    static void setButtonImage(QAbstractButton* button, const QString& path, int states);
    static void setButtonImages(QAbstractButton* button, const QString& path,
                                const QString& checkedPath, int states);

    // The style sheet of a strip of `pictureSize` cut into `states` slices
    // for buttons of `className`, and the size of one slice; empty for a
    // strip that cannot be cut. With `checkedPath` empty one strip serves every
    // state.
    struct ButtonStyle {
        QSize size;
        QString styleSheet;
    };
    static ButtonStyle buttonStyle(const QString& className, const QString& path,
                                   const QString& checkedPath, const QSize& pictureSize,
                                   int states);

    QButtonGroup* buttonGroup() const { return m_buttonGroup; }

signals:
    void scrawlType(int type);

public slots:
    void onDealScrawlClicked(int id);

private:
    void setupForm();

    QHBoxLayout* m_horizontalLayout = nullptr;
    QWidget* m_background = nullptr;
    QHBoxLayout* m_horizontalLayout2 = nullptr;
    QPushButton* m_btnMove = nullptr;
    QPushButton* m_btnRect = nullptr;
    QPushButton* m_btnRound = nullptr;
    QPushButton* m_btnArrow = nullptr;
    QPushButton* m_btnMosaic = nullptr;
    QPushButton* m_btnText = nullptr;
    QLabel* m_line = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnConfirm = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
};
