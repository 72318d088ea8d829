#pragma once

#include "net/request.h"
#include "net/response.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The picture viewer's tool bar: a small window of six buttons under it.
class ToolButtens : public QWidget {
    Q_OBJECT

public:
    // parent: the viewer; its own parent, the classroom window, gives the
    // bar's height on the screen.
    explicit ToolButtens(QWidget* parent = nullptr);

    // The buttons in bar order: minus, plus, centre, left, right, download.
    QPushButton* button(int index) const;

signals:
    void sigMinusBtclicked();
    void sigPlusBtclicked();
    void sigCenterBtclicked();
    void sigLeftSpinBtclicked();
    void sigRightSpinBtclicked();
    void sigDownloadBtclicked();

public slots:
    void onMinusBtclicked() { emit sigMinusBtclicked(); }
    void onPlusBtclicked() { emit sigPlusBtclicked(); }
    void onCenterBtclicked() { emit sigCenterBtclicked(); }
    void onLeftSpinBtclicked() { emit sigLeftSpinBtclicked(); }
    void onRightSpinBtclicked() { emit sigRightSpinBtclicked(); }
    void onDownloadBtclicked() { emit sigDownloadBtclicked(); }

private:
    QPushButton* m_buttons[6] = {};
};

// One chat picture over the dimmed classroom: zoomed in fifths of its fitted
// size, turned by quarter turns, dragged, saved. Only http and https
// addresses are fetched; a picture over 32 MiB, or too large to decode
// (KtVoCore::readPicture), is refused.
class ImageTool : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 kMaxDownloadBytes = qint64(32) * 1024 * 1024;

    explicit ImageTool(QWidget* parent = nullptr);
    ~ImageTool() override;

    void loadImage(const QString& url);
    void showWindow();
    void hideWindow();

    // The save dialog's answer (the chosen file, empty when cancelled); tests
    // replace the file dialog with their own.
    using SaveDialog = std::function<QString(QWidget*, const QString& caption,
                                             const QString& proposal, const QString& filter)>;
    static void setSaveDialog(SaveDialog dialog);

    QLabel* imageLabel() const { return m_imageLabel; }
    ToolButtens* toolButtons() const { return m_toolButtons; }
    QPushButton* closeButton() const { return m_closeButton; }
    QSize baseSize() const { return {m_baseWidth, m_baseHeight}; }
    QSize currentSize() const { return {m_curWidth, m_curHeight}; }
    int rotation() const { return m_rotation; }
    const QPixmap& shownPixmap() const { return m_shownPixmap; }
    const QPixmap& downloadedPixmap() const { return m_downloadedPixmap; }

    // The pure steps of fitting, zooming and turning.
    // The shown size: the picture itself, or fitted into the window.
    static QSize fittedSize(const QSize& picture, const QSize& window);
    // The size after one zoom-out; the label's own size when refused.
    static QSize zoomedOut(const QSize& label, const QSize& base);
    // The size after one zoom-in; the label's own size when refused.
    static QSize zoomedIn(const QSize& label, const QSize& base, const QSize& available);
    // The label's geometry after a quarter turn about its centre.
    static QRect turned(const QRect& label);
    // Where the label goes when centred in the window, or on the screen when
    // the window's centre would put it off the screen.
    static QPoint centred(const QSize& label, const QSize& window, const QSize& available);

signals:
    void sigDeleteImageTool();
    void sigScreenshotClose();
    void sigRequestImageUrl();

public slots:
    void onToolMinus();
    void onToolPlus();
    void onRecover();
    void onToolCenter();
    void onToolLeft();
    void onToolRight();
    void onToolDownload();
    void onDownloadScreenshotImageUrlFinished(const KtVoCore::Request& request,
                                              const KtVoCore::Response& response);
    // The second half of showWindow (its 10 ms timer's slot).
    void onShowParts();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showLoadFailure(const QString& message);
    void applyZoom(const QSize& size);
    void turnBy(int quarterTurns);
    QPixmap turnedPicture() const;
    static QSize availableSize();

    QLabel* m_imageLabel = nullptr;
    ToolButtens* m_toolButtons = nullptr;
    QPushButton* m_closeButton = nullptr;
    int m_baseWidth = 0;
    int m_baseHeight = 0;
    int m_curWidth = 0;
    int m_curHeight = 0;
    QPoint m_dragOffset;
    QPoint m_labelPressPos;
    QPixmap m_shownPixmap;
    QPixmap m_downloadedPixmap;
    int m_rotation = 100;
};
