#pragma once

#include "ktvocore_global.h"
#include "net/picturedownloader.h"
#include "net/request.h"
#include "net/requesttransport.h"
#include "net/response.h"
#include "records/courseinfo.h"
#include "records/devicerecords.h"
#include "records/studyroomrecords.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class CPictureObserver;
class QNetworkAccessManager;
class QNetworkConfigurationManager;
class QNetworkReply;

// The service API: one object per process that turns each service call into
// an HTTP request and the replies into records, signals or answers to the
// caller's receiver slot. Request methods read the session when they are
// called, return at once and never block. Main thread only.
//
// The methods of each request group live in their own ktnetworkrequest_*.cpp
// file and build their calls with api/requestconventions.h.
class KTVOCORE_EXPORT CKtNetworkRequest : public KtVoCore::RequestTransport {
    Q_OBJECT

public:
    explicit CKtNetworkRequest(QObject* parent = nullptr);
    ~CKtNetworkRequest() override;

    // The registered object; null before the first construction and after it
    // is destroyed.
    static CKtNetworkRequest* instance();

    // Has no effect; the client calls it when it quits.
    void quit();

    // Configuration: fetches the server configuration (direct POST).
    void getAppConfig();

    // Account, files, object storage and device state.
    void buyCourse();
    void getNetworkFile(const QString& url, QObject* receiver, const char* slot);
    void getNetworkState(QObject* receiver, const char* slot);
    void getOssInfo(QString segment, QObject* receiver, const char* slot);
    void refreshOssInfo(QString segment, QString fileId, QObject* receiver, const char* slot);
    void getSkinInfo(QObject* receiver, const char* slot);
    void requestLogout();
    void getAgoraPreClassDetectionAppid(QObject* receiver, const char* slot);
    // Sends nothing while the own user id or the custom configuration URL is empty.
    void getOSSUserCustomConfig(QObject* receiver, const char* slot);
    // A plain GET of the URL as given; the caller connects to and owns the reply.
    QNetworkReply* requestNetworkGetFile(QString url);
    QNetworkAccessManager* getNetworkAccessManager();
    bool isDeviceOnline();
    // Sets the observer's request URL and asks the head-picture cache for it.
    void getHeadPicture(const QString& url, CPictureObserver* observer);

    // Work-order patterns of the configuration reply.
    void parseWorkOrderPattern(const QByteArray& patterns);

    // Help centre and work orders. confirmTicket and submitQuestionDesc answer
    // the caller; submitFeedback is answered to nobody and never lets a score
    // replace one of its fixed members.
    void getWorkOrderEnvRequire();
    void getTicketDetail();
    void getConfirmCategory();
    void getUnconfirmTicket();
    void confirmTicket(int answerId, int score, int ticketId, QObject* receiver, const char* slot);
    void queryAllIndexQuestion();
    void lessonHelpFeedback(int questionId, bool resolved);
    void submitQuestionDesc(int question, const QString& description, QObject* receiver,
                            const char* slot);
    void getQuestionnaireTrigger();
    void submitFeedback(QMap<QString, int> scores, const QString& suggestions);

    // The device information report; its answer is only logged.
    void pushDeviceInfo(const DeviceInfo& voice, const DeviceInfo& speaker, const DeviceInfo& video);

    // Screenshots and image checks. verifyImageCompliance writes the id of its
    // request into requestId before sending.
    void uploadScreenShot(const QString& image, QObject* receiver, const char* slot);
    void saveScreenShot(const QString& url);
    void requestScreenshotImageWithUrl(const QString& url, QObject* receiver, const char* slot);
    void verifyImageCompliance(const QString& url, QObject* receiver, const char* slot,
                               int& requestId);
    // Sends nothing without student ids.
    void requestSaveReportScreenShot(const QString& shotType, const QString& shotUrl,
                                     const QStringList& studentIds,
                                     const QStringList& studentNames);

    // A lesson tag: false, sending nothing, when the file cannot be opened;
    // the outcome arrives as sigAddTagFinished.
    bool addTag(const QString& filePath, const CourseInfo& course, int progress);

    // Course resources into CKtVoCore::m_courseWareInfo; the second one also
    // raises sigCourseRequestSyncOrxFinished.
    void queryCourseResourceInfo();
    void queryCourseResourceInfoSyncOrx();

    // Teacher preferences into AppConfig, the goods shop switch, exam papers.
    void queryCommonTeacherProperties();
    void setCommonTeacherProperties(const QString& key, const QJsonValue& value, QObject* receiver,
                                    const char* slot);
    void queryCommonGoodSpuProperties();
    void saveExamPaperSnapshot(int paperId, const QString& paperType, QObject* receiver,
                               const char* slot);
    void getExamSettingInfo(QObject* receiver, const char* slot);

    // Emoticon lists; without a receiver and slot the own slots store them in
    // CKtVoCore. The parsers serve receivers that store the lists themselves.
    void getAllEmotion(QObject* receiver, const char* slot);
    void getMineEmotion(QObject* receiver, const char* slot);
    static QVector<ChatEmotion> parseAllEmotions(const QJsonValue& data);
    static QList<ChatEmotion> parseMineEmotions(const QJsonValue& data);

    // Self-study room and micro lectures, answered to the caller only.
    void setStudyRoomStatus(const int& status, QObject* receiver, const char* slot);
    void sendStudyRoomUploadStatus(StudyRoomVideoInfo info, QObject* receiver, const char* slot);
    void getMicroLectureList(QObject* receiver, const char* slot);
    void saveMicroLectureSnapshot(int lessonId, QVector<MicroLecture> lectures, QObject* receiver,
                                  const char* slot);

    // Recording reports, posted directly: the AI-lesson recording info (a JSON
    // text sent as it is) and a video's dot info (the receiver's slot takes
    // the finished reply, which carries the key as "reportKey").
    void onSendAiLessonInfo(QString json, QString lessonId);
    void postDotInfoTo1V1(const QByteArray& data, const QString& key, QObject* receiver,
                          const char* slot);

signals:
    void sigBuyCourseFinished(bool success);
    void sigDeviceOnlineStateChanged(bool online);
    void sigAddTagFinished(bool, QString, QString);
    void sigShowWorkChat(const GetTicketInfo& info);
    void sigScreenShotAck(const QString& result);
    void sigUnconfirmTickets(const QList<UnconfirmTicketInfo>& tickets);
    void sigCourseRequestFinished();
    void sigCourseRequestSyncOrxFinished();
    void sigCourseRequestError(int code);
    void sigLectureResult(bool, bool);
    void sigIsRemoteRecordNormal(QString, bool);
    void sigIsEnablePraiseEffect(bool);
    void sigSendFinished(QString, QString);
    void sigSaveReportScreenShotFinished(const QString& shotType, const QStringList& studentIds);
    void sigQueryCommonGoodSpuPropertiesFinished();
    void sigThisTeacherLessonState(QList<QVariant> state);
    void sigAiNeedUpload();
    void sigNeedSubmitFeedback(bool need);
    void sigWin7Remind(const QByteArray& remindType);

protected slots:
    void onRequestGetAppConfigFinished();
    void onRequestBuyCourseFinished(const KtVoCore::Request& request,
                                    const KtVoCore::Response& response);

    void onRequestGetAllEmotionFinished(const KtVoCore::Request& request,
                                        const KtVoCore::Response& response);
    void onRequestGetMineEmotionFinished(const KtVoCore::Request& request,
                                         const KtVoCore::Response& response);
    void onRequestGetWorkOrderEnvRequireFinished(const KtVoCore::Request& request,
                                                 const KtVoCore::Response& response);
    void onRequestPushDeviceInfoFinished(const KtVoCore::Request& request,
                                         const KtVoCore::Response& response);
    void onRequestGetTicketDetailFinished(const KtVoCore::Request& request,
                                          const KtVoCore::Response& response);
    // Announces the saved work-order screenshot, then asks for the confirm categories.
    void onRequestSaveScreenShotFinished(const KtVoCore::Request& request,
                                         const KtVoCore::Response& response);
    void onRequestGetConfirmCategoryFinished(const KtVoCore::Request& request,
                                             const KtVoCore::Response& response);
    void onRequestGetUnconfirmTicketFinished(const KtVoCore::Request& request,
                                             const KtVoCore::Response& response);
    void onRequestQueryIndexQuestionFinished(const KtVoCore::Request& request,
                                             const KtVoCore::Response& response);
    void onRequestCourseResourceInfoFinished(const KtVoCore::Request& request,
                                             const KtVoCore::Response& response);
    void onRequestCourseResourceInfoSyncOrxFinished(const KtVoCore::Request& request,
                                                    const KtVoCore::Response& response);
    void onRequestLessonHelpFeedbackFinished(const KtVoCore::Request& request,
                                             const KtVoCore::Response& response);
    // The tag upload's reply: sigAddTagFinished with the reply's "filePath".
    void onFileUploadFinished();
    // The server's live-recording check of the current lesson and the lessons
    // whose on-demand upload failed (teacher, when the lesson ends here).
    void onRequestIsRecordNormal();
    void onRequestIsAiNormal();
    void onRequestIsRecordNormalFinished();
    void onRequestIsAiNormalFinished();
    // Reports the uploaded replay recordings of a lesson.
    void onSendFileList(QList<QString> fileIds, QString lessonId);
    void onAiSendFinished();
    void onReplaySendFinished();
    // The questionnaire trigger's reply: sigNeedSubmitFeedback in every case.
    void onGetQuestionnaireTriggerFinished();
    void onQueryCommonTeacherPropertiesFinished(const KtVoCore::Request& request,
                                                const KtVoCore::Response& response);
    void onQueryCommonGoodSpuPropertiesFinished(const KtVoCore::Request& request,
                                                const KtVoCore::Response& response);
    // The report screenshot's reply, with its "shotType" and "studentIds".
    void onRequestSaveReportScreenShotFinished();

    void onRequestLogoutFinished();

private:
    // Rewrites the outside recorder's settings file from the server's
    // "obsRecordSetting" (teacher client).
    void parseObsRecordSetting(const QByteArray& settings);
    // Fills the server switches by property name from the configuration items.
    void applyServerConfigItems(const QVariantMap& items);

    // Course resources: one request, answered to the given own slot.
    void sendCourseResourceRequest(const char* slot);
    // Stores a successful answer and raises the lecture and finished signals;
    // false (after sigCourseRequestError) when the request failed.
    bool applyCourseResourceAnswer(const char* where, const KtVoCore::Request& request,
                                   const KtVoCore::Response& response);
    // The replay and AI-lesson report replies: sigSendFinished on "code" "0".
    void handleSendResult(const char* where, const char* kind);

    QNetworkConfigurationManager* m_configManager = nullptr;
    CHeadPictureDownload m_headPictureDownload;

    Q_DISABLE_COPY(CKtNetworkRequest)
};
