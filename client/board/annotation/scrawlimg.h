#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;
class QTextEdit;

// One straight mark of the scrawl image: a pen piece, a rectangle's or an
// ellipse's opposite corners, or an arrow's start and end.
struct ScrawlSegment {
    QPoint start;
    QPoint end;
};

// A finished text mark and the rectangle it is drawn into.
struct ScrawlText {
    QString text;
    QRect rect;
};

// A picture that the user marks up in red without a graphics scene: pen
// strokes, rectangles, ellipses, arrows and short texts (drawing types 1, 2,
// 3, 4 and 6; -1 draws nothing). Marks stay until the widget goes.
class ScrawlImg : public QWidget {
    Q_OBJECT

public:
    explicit ScrawlImg(QWidget* parent = nullptr);
    ~ScrawlImg() override;

    void setType(int type);
    int type() const { return m_type; }
    void setImage(const QImage& image);
    QPixmap grabImage();
    void commitText();

    // The editor's size for a text of `characters` characters whose document
    // is `documentHeight` high.
    static QSize textEditSize(int characters, qreal documentHeight);
    static void drawArrow(const QPoint& start, const QPoint& end, QPainter* painter);

    // The marks so far (read by the tests).
    const QList<ScrawlSegment>& penPieces() const { return m_penPieces; }
    const QList<ScrawlSegment>& rectangles() const { return m_rectangles; }
    const QList<ScrawlSegment>& ellipses() const { return m_ellipses; }
    const QList<ScrawlSegment>& arrows() const { return m_arrows; }
    const QList<ScrawlText>& texts() const { return m_texts; }
    QTextEdit* textEdit() const { return m_textEdit; }

signals:
    // Declared for hosts; the image never emits it.
    void scrawlType(int type);

public slots:
    void ontextchanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_start;
    QPoint m_end;
    QList<ScrawlSegment> m_penPieces;
    QList<ScrawlSegment> m_rectangles;
    QList<ScrawlSegment> m_ellipses;
    QList<ScrawlText> m_texts;
    QList<ScrawlSegment> m_arrows;
    QImage m_image;
    QTextEdit* m_textEdit = nullptr;
    bool m_pressed = false;
    int m_type = -1;
};
