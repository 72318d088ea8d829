#pragma once

// The common code of the QtAV player: the shared command-line options and
// their handling, translations, the OpenGL choice made before the
// application object exists, a console message handler, an application
// filter for file-open requests and a menu that stays open on a click.
#include <QMenu>
#include <QObject>
#include <QString>
#include <QStringList>

#include "optionset.h"

// A copy of the process-wide set, built on the first call.
OptionSet commonOptions();
// "help" prints the help and ends the process with 0; else "log" (or
// Config's log level) becomes QTAV_LOG when not empty.
void applyCommonOptions(const OptionSet& options);
void loadTranslations(const QStringList& names, const QString& language = QString());
// Before the application object exists.
void setOpenGLBackend(const QString& glopt, const QString& appname);
void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

namespace PlayerCommonDetail {
// The files and resources loadTranslations tries for one name, in order.
QStringList translationCandidates(const QString& appDir, const QString& name,
                                  const QString& language);
// The language loadTranslations uses for an argument.
QString translationLanguage(const QString& language);
}  // namespace PlayerCommonDetail

// Installed on the application: file-open requests go to the player's
// invokable play(QUrl); without a player they are only consumed.
class AppEventFilter : public QObject {
public:
    explicit AppEventFilter(QObject* player = nullptr, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* m_player;
};

// A release on an item triggers it and keeps the menu open, so checkable
// items can be toggled one after another.
class ClickableMenu : public QMenu {
    Q_OBJECT
public:
    explicit ClickableMenu(QWidget* parent = nullptr);
    explicit ClickableMenu(const QString& title, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
