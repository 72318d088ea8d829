#pragma once

#include "ktvocore_global.h"

#include <QList>
#include <QMetaType>
#include <QString>

// Courseware of the lesson: documents and videos of the course resources, the
// learning-platform courseware, the whiteboard state kept for the palette,
// shared media, the little blackboard and screenshots. Member order, types and
// defaults are shared with the other libraries.

// One document of the lesson. Several documents may be marked current; the
// one marked last (largest currentTime) is the one on show.
struct KTVOCORE_EXPORT CourseWareForTeacher {
    CourseWareForTeacher();
    ~CourseWareForTeacher();
    CourseWareForTeacher(const CourseWareForTeacher& other);
    CourseWareForTeacher& operator=(const CourseWareForTeacher& other);

    // Flags false, page and pageTotal 0 (not 1), the five texts from id to
    // docContent emptied; docType, currentTime and rawJson stay.
    void clear();

    bool current = false;    // open on the whiteboard
    int page = 1;            // current page, from 1
    int pageTotal = 1;       // entries of "docContent"
    int docType = 0;         // 1 for a ".pdf" name (any case), else 0
    qint64 currentTime = 0;  // ms since the epoch when last marked current
    QString id;              // "id"
    QString tessonId;        // "tessonId"
    QString name;            // "name"
    QString lesHash;         // "lesHash"; documents are matched by it
    QString docContent;      // "docContent"
    QString rawJson;         // compact JSON of the document, handed to the page as "data"
    bool spareFlag = false;
};

// One courseware media file.
struct KTVOCORE_EXPORT CourseWareVideo {
    CourseWareVideo();
    ~CourseWareVideo();
    CourseWareVideo(const CourseWareVideo& other);
    CourseWareVideo& operator=(const CourseWareVideo& other);

    // Numbers and flag 0/false, the four texts emptied; rawJson stays.
    void clear();

    bool deleted = false;     // "deleted"
    int mediaKind = 0;        // 3 for a ".mp4" "videoFile" (any case), else 2
    int status = 0;           // "status"
    int id = 0;               // "id"
    QString fileName;         // "fileName"
    QString lessonId;         // "lessonId"
    QString videoFile;        // "videoFile"
    QString videoFileFormat;  // "videoFileFormat"
    QString rawJson;          // indented JSON of the video
};

// The learning-platform courseware of the lesson.
struct KTVOCORE_EXPORT OrxInfo {
    OrxInfo();
    ~OrxInfo();
    OrxInfo(const OrxInfo& other);
    OrxInfo& operator=(const OrxInfo& other);

    // The four numbers 0 (page and pageNo too), the texts emptied.
    void clear();

    int page = 1;               // current page, from 1
    int pageNo = 1;             // pages reported by the courseware page ("pageTotal")
    int stuCoursewareId = 0;    // "stuCoursewareId"
    int coursewareHfiveId = 0;  // "coursewareHfiveId"; as text, the board key
    QString content;            // "content"
    QString name;               // "name"
    QString rawJson;            // compact JSON of the courseware, handed to the page as "data"
};

// The teacher's synchronisation of the learning-platform courseware.
struct KTVOCORE_EXPORT OrxSyncInfo {
    OrxSyncInfo();
    ~OrxSyncInfo();
    OrxSyncInfo(const OrxSyncInfo& other);
    OrxSyncInfo(OrxSyncInfo&& other) noexcept;
    OrxSyncInfo& operator=(const OrxSyncInfo& other);
    OrxSyncInfo& operator=(OrxSyncInfo&& other) noexcept;

    OrxInfo orxInfo;
    QString orxUrl;
};

// The courseware state of the lesson.
struct KTVOCORE_EXPORT CourseWareInfo {
    CourseWareInfo();
    ~CourseWareInfo();
    CourseWareInfo(const CourseWareInfo& other);
    CourseWareInfo(CourseWareInfo&& other) noexcept;
    CourseWareInfo& operator=(const CourseWareInfo& other);
    CourseWareInfo& operator=(CourseWareInfo&& other) noexcept;

    // Everything back to empty or 0 except orxUrl and orxAnswerData.
    void clear();

    int whiteboardType = 0;  // board on show: 0 learning platform, 1 documents, 2 draft board
    int pageNo = 0;          // draft board page, from 1
    QList<CourseWareForTeacher> documents;  // "coursewareForTeacherDtoList"
    CourseWareForTeacher beforeClassDoc;    // "beforePdfData"
    CourseWareForTeacher afterClassDoc;     // "afterPdfData"
    QList<CourseWareVideo> videos;          // "coursewareVideos"
    OrxInfo orxInfo;                        // "eduLiveOrxDto"
    QString orxUrl;
    bool resourcesLoaded = false;       // a course-resource answer has been handled
    bool resourceQueryPending = false;  // resources asked for again, board data awaited
    bool pageSwitchPending = false;     // a page switch waits for the palette
    bool answerReady = false;           // read before the learning-platform answer is sent
    QString orxAnswerData;              // sent with the learning-platform answer
    QString pendingQuestionType;        // set by the courseware page
    bool questionTypePending = false;   // set together with pendingQuestionType
};

// A shared media window.
struct KTVOCORE_EXPORT MediaInfo {
    MediaInfo();
    ~MediaInfo();
    MediaInfo(const MediaInfo& other);
    MediaInfo(MediaInfo&& other) noexcept;
    MediaInfo& operator=(const MediaInfo& other);
    MediaInfo& operator=(MediaInfo&& other) noexcept;

    // mediaProgressMillis when above 0, else mediaProgress seconds in ms.
    qint64 getMediaProgressMs() const;

    QString mediaId;                 // "mediaId"
    QString mediaUrl;                // "mediaUrl"
    QString mediaName;               // "mediaName"
    double left = 0.0;               // "left"
    double top = 0.0;                // "top"
    double width = 0.0;              // "width"
    double height = 0.0;             // "height"
    bool fullScreen = false;         // "fullScreen"
    bool paused = true;              // "paused"
    qint64 mediaProgress = 0;        // "mediaProgress", seconds
    qint64 mediaProgressMillis = 0;  // "mediaProgressMillis"
    int spareNumber = 0;             // kept by the players
};

// The little (flexible) blackboard.
struct KTVOCORE_EXPORT LittleBlackBoard {
    LittleBlackBoard();

    int seq = -1;         // "seq"; a larger received value replaces it
    int pageNum = -1;     // "pageNum"
    bool opened = false;  // "opened"
};

// One screenshot of the chat screenshot tool.
struct KTVOCORE_EXPORT ScreenshotImageInfo {
    ScreenshotImageInfo();
    ~ScreenshotImageInfo();
    ScreenshotImageInfo(const ScreenshotImageInfo& other);
    ScreenshotImageInfo(ScreenshotImageInfo&& other) noexcept;
    ScreenshotImageInfo& operator=(const ScreenshotImageInfo& other);
    ScreenshotImageInfo& operator=(ScreenshotImageInfo&& other) noexcept;

    QString imageId;    // new UUID text without braces
    QString localPath;  // file of the screenshot
    QString imageUrl;   // set when the upload finishes
    int width = 0;      // first number the tool gives with the image
    int height = 0;     // second number
};

Q_DECLARE_METATYPE(CourseWareForTeacher)
Q_DECLARE_METATYPE(CourseWareVideo)
Q_DECLARE_METATYPE(OrxInfo)
Q_DECLARE_METATYPE(OrxSyncInfo)
Q_DECLARE_METATYPE(CourseWareInfo)
Q_DECLARE_METATYPE(MediaInfo)
Q_DECLARE_METATYPE(LittleBlackBoard)
Q_DECLARE_METATYPE(ScreenshotImageInfo)
