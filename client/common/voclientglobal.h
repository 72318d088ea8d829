#pragma once

#include <functional>

#include <QDateTime>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariantMap>

#include <cstdarg>

class QDataStream;
class QLabel;
class QWidget;
struct CourseInfo;
struct DumpInfo;
struct studentStatusInfo;

// The client's process-wide helpers. Main (GUI) thread only, except
// ffmpegLogCallback. The ones that show widgets of the kit or reach the
// study-room services are in voclientshell.h and studyroomshell.h.
namespace VoClientGlobal {

// ---- Icon font, screens and windows ---------------------------------------

// Adds ":res/font/iconfont.ttf" to the application's fonts and keeps a font of
// its first family as the one icon font. Nothing happens when the file cannot
// be added; calling it again is harmless.
void loadIconFont();

// The shared icon font set to `pixelSize`. Every caller gets the same object,
// so copy it at once (setFont) before asking again.
QFont& iconFont(int pixelSize);

// 1366, 768, 768 unless a screen exists; then the first screen's available
// width and height and its full height.
void getScreenSize(int& width, int& availableHeight, int& fullHeight);

// The available geometry of the first screen; (0, 0, 1920, 1080) without one.
QRect screenAvailableRect();

// Test seam: the first screen's available and full geometry in place of the
// real ones (for getScreenSize and screenAvailableRect); two empty
// rectangles give the real screen back.
void setScreenGeometryForTests(const QRect& available, const QRect& full);

// 1.0 while Qt scales the interface itself; otherwise the primary screen's
// logical DPI / 96.
double dpiScale();
// Whether Qt's own scaling is used (true until main() says otherwise).
void setUseQtScale(bool use);
bool useQtScale();

// A pixel count worked out from outside numbers (a server's scale, a page's
// position): 0 when it is not finite, else kept within +-kMaxPixels, so that
// converting it and the geometry built on it stay in range.
constexpr int kMaxPixels = 1 << 24;
int boundedPixels(double value);

// The top-left at which `rect` lies inside `bounds`. The left (top) test comes
// first, so a rect wider (taller) than the bounds ends at their left (top)
// edge only when it started left of (above) them.
QPoint clampPosToRect(const QRect& rect, const QRect& bounds);

// The widget's own rectangle in screen coordinates; empty for a null widget.
QRect globalRect(const QWidget* widget);
// The same as "x,y wxh", the form the client's place log lines use.
QString globalPlaceText(const QWidget* widget);

// The global top-left that centres a width x height window on the classroom
// main window, or on the first screen's available size without one.
QPoint centerPosInMainWindow(int width, int height);

// Milliseconds since the epoch as decimal text.
QString currentTimestamp();

// Whether a top-level widget has exactly this object name.
bool hasTopLevelWidget(const QString& objectName);

// Shows the glyph of the first set flag on `label`; false (label untouched)
// when no flag is set or there is no label.
bool setUserStateIcon(const studentStatusInfo& status, QLabel* label);

// Gives `widget` a new opacity effect, replacing its graphics effect; does
// nothing for a null widget.
void setWidgetOpacity(QWidget* widget, float opacity);

// 0 to 9 as translated words; other numbers as decimal text.
QString digitText(int number);

// Empties a folder, nested folders included, and keeps it. True also when it
// does not exist; failures are not reported.
bool clearDir(const QString& path);

// "userdata/grabwindow" of the program folder, created on every call.
QString grabWindowDir();
// Grabs the window of `widget` into "<grab folder>/MMddhhmmsszzz.png" and
// returns the path; empty on failure (logged).
QString grabWindowImage(QWidget* widget);
// Posts a grab of `widget` as a mark of the lesson. False when there is no
// grab or the service API refuses it; a refused grab is deleted.
bool addMark(QWidget* widget, const CourseInfo& courseInfo, int progress);

// ---- Web-page data ----------------------------------------------------------

// The "loginInfo" JSON a page receives when it has loaded. The stored password
// goes only to a caller that passes `withPassword` (the login page).
QString loginInfoJson(bool maximize, bool withPassword = false);
// A page's "openUrlWithBrowser" data: a JSON object whose "url" is an http or
// https address goes to `open`; anything else is logged and dropped (false).
bool openPageUrlWithBrowser(const QString& data, const std::function<void(const QUrl&)>& open);
// Adds "theme" or, for a downloaded skin, "shopTheme" to `map`.
void getThemeInfo(QVariantMap& map);
// Parses `text` as a JSON object into `result`; false for a parse error or
// another JSON value.
bool parseJsonObject(const QString& text, QVariantMap& result);

// ---- Crash re-entry record ----------------------------------------------------

// "userdata/dumpinfo.data" of the program folder; creates the folder.
QString dumpInfoFilePath();
// Writes the current lesson and login as the re-entry record, sealed for this
// user (mode 0600). Failures are logged and leave no record.
void saveDumpInfo();
// On a crash restart: true, and the lesson back in the core, when the record
// holds exactly these ids and token. A missing, damaged, short or foreign
// record is no match; the core is then untouched.
bool restoreDumpInfo(const QString& userId, const QString& accessToken,
                     const QString& classId, const QString& lessonId);

// ---- Record directory -------------------------------------------------------

// The folder of local lesson recordings: the configured "config/record_dir"
// while it exists, else "vo_record_files" on the fixed drive with the most
// free space (remembered).
QString getRecordDir();

// ---- Media-library log ------------------------------------------------------

// Reads "ffmpeg_logpath" and "ffmpeg_loglevel" of "config/qtavconfig.ini"
// (writing the defaults when missing), opens the hourly log file once per
// process and installs ffmpegLogCallback.
void initFFmpegLog();
// The level table: name to the media library's level value.
void initFFmpegLogLevels();
// Level value of a name (exact case); false when the table has no such name.
bool ffmpegLogLevel(const QString& name, int* level);
// The threshold in force: messages above it are dropped.
int ffmpegLogThreshold();
// The media library's log callback; any thread.
void ffmpegLogCallback(void* avcl, int level, const char* fmt, va_list vl);
// "<folder>/ffmpeg_yyyy-MM-dd_hh.log".
QString ffmpegLogFilePath(const QString& folder, const QDateTime& now);
// "[yyyy-MM-dd_hh-mm-ss-zzz] [level][FFmpeg:item] message".
QString ffmpegLogLine(const QDateTime& now, int level, const QString& itemName,
                      const QString& message);

// ---- OpenGL check -----------------------------------------------------------

// The driver's OpenGL version text, read once successfully per process.
QString openGLVersion();
// False only for a student installation whose driver's version is below 2.0.
// `programPath` is argv[0]; usable before the application object exists.
bool isOpenGLSufficient(const QString& programPath);
// Dotted versions part by part: numbers by value, other parts as text; a
// missing part of `a` is lower ("2" < "2.0").
bool isVersionLower(const QString& a, const QString& b);

}  // namespace VoClientGlobal

// The re-entry record's stream form: the 18 fields in order, the two ids as
// unsigned 32-bit numbers.
QDataStream& operator<<(QDataStream& stream, const DumpInfo& info);
QDataStream& operator>>(QDataStream& stream, DumpInfo& info);
