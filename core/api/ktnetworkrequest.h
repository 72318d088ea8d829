#pragma once

#include "ktvocore_global.h"
#include "net/picturedownloader.h"
#include "net/request.h"
#include "net/requesttransport.h"
#include "net/response.h"
#include "records/devicerecords.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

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

    // ---- Request methods of the other groups are declared here ----------
    // (help centre and work orders, device information, screenshots, course
    // resources, lesson tags, teaching and goods properties, exam papers,
    // emoticons, study room and micro lectures, recording checks and uploads)
    // -----------------------------------------------------------------------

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
    void sigSaveReportScreenShotFinished(const QString& result, const QStringList& urls);
    void sigQueryCommonGoodSpuPropertiesFinished();
    void sigThisTeacherLessonState(QList<QVariant> state);
    void sigAiNeedUpload();
    void sigNeedSubmitFeedback(bool need);
    void sigWin7Remind(const QByteArray& remindType);

protected slots:
    void onRequestGetAppConfigFinished();
    void onRequestBuyCourseFinished(const KtVoCore::Request& request,
                                    const KtVoCore::Response& response);

    // ---- Answer slots of the other groups are declared here, in this order:
    // onRequestGetAllEmotionFinished, onRequestGetMineEmotionFinished,
    // onRequestGetWorkOrderEnvRequireFinished, onRequestPushDeviceInfoFinished,
    // onRequestGetTicketDetailFinished, onRequestSaveScreenShotFinished,
    // onRequestGetConfirmCategoryFinished, onRequestGetUnconfirmTicketFinished,
    // onRequestQueryIndexQuestionFinished, onRequestCourseResourceInfoFinished,
    // onRequestCourseResourceInfoSyncOrxFinished, onRequestLessonHelpFeedbackFinished,
    // onFileUploadFinished, onRequestIsRecordNormal, onRequestIsAiNormal,
    // onRequestIsRecordNormalFinished, onRequestIsAiNormalFinished,
    // onSendFileList(QList<QString>, QString), onAiSendFinished, onReplaySendFinished,
    // onGetQuestionnaireTriggerFinished, onQueryCommonTeacherPropertiesFinished,
    // onQueryCommonGoodSpuPropertiesFinished, onRequestSaveReportScreenShotFinished
    // ------------------------------------------------------------------------

    void onRequestLogoutFinished();

private:
    // Rewrites the outside recorder's settings file from the server's
    // "obsRecordSetting" (teacher client).
    void parseObsRecordSetting(const QByteArray& settings);
    // Fills the server switches by property name from the configuration items.
    void applyServerConfigItems(const QVariantMap& items);

    // ---- Private helpers of the other groups are declared here ----------

    QNetworkConfigurationManager* m_configManager = nullptr;
    CHeadPictureDownload m_headPictureDownload;

    Q_DISABLE_COPY(CKtNetworkRequest)
};
