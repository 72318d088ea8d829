#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QMovie;

// A light-blue bubble with an arrow on its left, an icon and a blue text;
// each press toggles an activity, shown by an animation in place of the icon.
class CCommonTip : public QWidget {
    Q_OBJECT

public:
    explicit CCommonTip(QWidget* parent = nullptr);
    ~CCommonTip() override;

    void setText(const QString& text);
    void setMovieFile(const QString& path);
    void setIcon(const QString& path);
    void startMovie();
    void stopMovie();

    QString text() const { return m_text; }
    QString iconPath() const { return m_iconPath; }
    bool isActive() const { return m_active; }
    QLabel* iconLabel() const { return m_iconLabel; }
    QMovie* movie() const { return m_movie; }

signals:
    void sigClicked(bool active);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QMovie* ensureMovie();

    QLabel* m_iconLabel = nullptr;
    QMovie* m_movie = nullptr;
    QString m_text;
    QString m_iconPath;
    bool m_active = false;
};
