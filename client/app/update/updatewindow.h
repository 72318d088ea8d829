#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

// The dialog of a visible client update: a prompt page, a download page and
// an error page that replace one another. Owned by CClientUpdate.
class CUpdateWindow : public QWidget {
    Q_OBJECT

public:
    CUpdateWindow(const QString& content, bool forced, QWidget* parent, bool modal);

    void showPrompt();
    void showDownload();
    void showError(const QString& code, const QString& url);
    void setStatusText(const QString& text);
    void setProgress(int percent);

signals:
    void sigCancelUpdate();
    void sigStartUpdate();
    void sigRetryUpdate();
    void sigQuitApp(bool bQuit);

public slots:
    void onBtCancelUpdateClicked();
    void onBtUpdateClicked();
    // Opens only web pages; anything else is logged and the client stays.
    void openUrl(const QString& url);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setContentHeight(int height);
    QPushButton* makeButton(QWidget* parent, const QString& text, bool filled);

    bool m_dragging = false;
    bool m_forced = false;
    int m_dragStripHeight = 40;
    QPoint m_dragOffset{0, -1};
    QWidget* m_mainWidget = nullptr;
    QWidget* m_promptPage = nullptr;
    QTextEdit* m_contentEdit = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_updateButton = nullptr;
    QWidget* m_downloadPage = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_percentLabel = nullptr;
    QWidget* m_errorPage = nullptr;
    QLabel* m_errorTitleLabel = nullptr;
    QLabel* m_errorTextLabel = nullptr;
    QPushButton* m_errorCancelButton = nullptr;
    QPushButton* m_retryButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
