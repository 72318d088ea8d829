#pragma once

#include "records/quizrecords.h"

#include <QMap>
#include <QRect>
#include <QString>
#include <QWidget>

class CAnswerOptionTip;
class QPainter;

// One drawn column of the answer chart, kept for hit-testing the cursor.
struct HistogramBar {
    int count = 0;
    QRect barRect;     // the filled bar
    QRect columnRect;  // the whole column, the bar and one unit either side
    int colourKind = 0;
};

// The bar chart of a question's answers on the result page: one column per
// option key with its count, correct options green, others blue, the
// students without an answer grey, over a value axis with grid lines. The
// cursor over a column shades it and shows the option tip. It draws only
// what it is given. Main thread.
class CAnswerClassHistogram : public QWidget {
    Q_OBJECT

public:
    // The colour kinds of a bar (and of the tip's dot).
    enum ColourKind { OtherKind = 0, CorrectKind = 1, UnansweredKind = 2 };

    explicit CAnswerClassHistogram(QWidget* parent = nullptr);
    ~CAnswerClassHistogram() override;

    // Counts by option key; only the question's correct options are read.
    // The scale is taken from the current size and kept until the next call.
    void setOptionStatistics(const QMap<QString, int>& counts, const KtQuestion& question,
                             bool unansweredFirst);

    // The value axis for a largest count: its maximum, with the number of
    // grid divisions (1, 4 or 5) in `divisions`. 64-bit, as the granule
    // rounding can pass the largest int.
    static qint64 axisMaximum(qint64 largest, int* divisions);
    // The label step: the maximum over the divisions, truncated.
    static qint64 axisStep(qint64 maximum, int divisions);
    // 1 correct (exact match in normOptions), 2 unanswered (any case), else 0.
    static int colourKind(const QString& key, const KtQuestion& question);

    const QMap<QString, HistogramBar>& bars() const { return m_bars; }
    CAnswerOptionTip* optionTip() const { return m_optionTip; }
    int divisionCount() const { return m_divisionCount; }
    float verticalScale() const { return m_pixelsPerAnswer; }
    float keptColumnPitch() const { return m_columnPitch; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 maxOptionCount() const;
    float pixelsPerAnswer();
    float gridSpacing() const;
    float columnPitch() const;
    float barUnit() const;
    void drawAxes(QPainter& painter);
    void drawHoverShade(QPainter& painter, const QRect& column);
    bool updateHover();
    void showOptionTip(bool show, const QString& label, int count, int colourKind);
    // The keys in drawing order: the unanswered key first when asked.
    QStringList orderedKeys() const;

    float m_pixelsPerAnswer = 0.0f;
    float m_columnPitch = 0.0f;
    int m_divisionCount = 5;
    QMap<QString, int> m_optionCounts;
    KtQuestion m_question;
    CAnswerOptionTip* m_optionTip = nullptr;
    QMap<QString, HistogramBar> m_bars;
    bool m_shadeDrawn = false;
    bool m_mouseInside = false;
    bool m_unansweredFirst = false;
};
