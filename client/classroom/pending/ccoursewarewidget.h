#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// Stand-in until the owning area lands: remembers the page address it was
// asked to load and logs every call as "stand-in: CCoursewareWidget::<name>".
class CCoursewareWidget : public QWidget {
    Q_OBJECT

public:
    CCoursewareWidget(int width, int height, bool flag, QWidget* parent);

    void loadUrl(const QString& url);
    void setLoaded();
    void releaseWebView();

    QStringList loadedUrls() const { return m_urls; }

private:
    QStringList m_urls;
};
