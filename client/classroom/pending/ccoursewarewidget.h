#pragma once

#include <QString>
#include <QWidget>

// Stand-in until the owning area lands: logs every call, the page address
// included, as "stand-in: CCoursewareWidget::<name>".
class CCoursewareWidget : public QWidget {
    Q_OBJECT

public:
    CCoursewareWidget(int width, int height, int flag, QWidget* parent);

    void loadUrl(const QString& url);
    void setLoaded();
    void releaseWebView();
};
