#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QPainter;
class QPropertyAnimation;

// The arithmetic of the name wheel, apart from any widget so it can be
// checked without painting. h is the wheel's height.
namespace RandomWheel {

constexpr int kPlaces = 20;

// The drum's names: the first 20 of a long list, a short one repeated whole as
// often as it fits in 20 (the drum is a ring: cut short, its seam would show a
// name twice beside another and drop the third), the target in the last place
// when it is not on the drum already. Empty for an empty list.
QStringList fillDrum(const QStringList& names, const QString& target);

// One roll from `deviation`: where the glide starts (unchanged when `changes`
// is false) and how the index moves (-1, 0 or +1 steps).
struct Roll {
    bool changes = true;
    qreal start = 0;
    int indexStep = 0;
};
Roll roll(qreal deviation, int h);

// The index wrapped into [minimum, maximum].
int wrapped(int index, int minimum, int maximum);
// The names above and below the middle one.
int previousIndex(int index, int minimum, int maximum, int step);
int nextIndex(int index, int minimum, int maximum, int step);

// Painting's step: a deviation of a whole row or more moves the index, then wraps it.
struct Settled {
    qreal deviation;
    int index;
};
Settled settle(qreal deviation, int index, int minimum, int maximum, int step, int h, int rows);

// How a name `offset` px from the middle row is drawn.
struct NameLook {
    int pixelSize;
    int alpha;
    int top;
};
NameLook nameLook(qreal offset, int h, int rows);

}  // namespace RandomWheel

// The name wheel of the random selection: three names of a drum of up to 20 places,
// rolled upward ever slower until, after a minimum time, the target stands in
// the middle. Main thread only.
class CRandomSelector : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal deviation READ deviation WRITE setDeviation NOTIFY sigDeviationChanged)

public:
    explicit CRandomSelector(QWidget* parent = nullptr);
    ~CRandomSelector() override;

    void setNames(const QStringList& names, const QString& target);
    void setTarget(const QString& target);
    void setRange(int minimum, int maximum);
    void setDeviation(qreal deviation);
    qreal deviation() const { return m_deviation; }

    void start();

    const QStringList& names() const { return m_names; }
    const QString& target() const { return m_target; }
    int currentIndex() const { return m_currentIndex; }
    // The name in the middle row, empty when the index holds none.
    QString currentName() const;
    // The names of the rows above, in and below the middle, as painted.
    QStringList rowNames() const;
    QPropertyAnimation* animation() const { return m_animation; }
    QTimer* checkTimer() const { return m_checkTimer; }
    bool isSpinning() const;

signals:
    void sigFinishedSelection();
    void sigDeviationChanged(qreal value);

public slots:
    void onCheckTimeout();
    void nextStep();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rollStep();
    void finishSelection();
    void drawName(QPainter& painter, int index, qreal offset);
    int previousIndex() const;
    int nextIndex() const;
    int rowHeight() const { return (height() - 1) / m_rows; }

    int m_minimum = 0;
    int m_maximum = RandomWheel::kPlaces - 1;
    int m_currentIndex = 0;
    qreal m_deviation = 0;
    int m_step = 1;
    int m_rows = 3;
    QStringList m_names;
    QString m_target;
    QPropertyAnimation* m_animation = nullptr;
    QPointer<QTimer> m_checkTimer;
};
