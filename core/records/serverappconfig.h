/*
 * Declares the settings object that ties configuration keys to C++ fields: each Q_PROPERTY links a
 * key to a getter and a setter, and these work on the public fields at the end of the class. C++
 * code can also use the fields directly, and both routes see the same state. The object is usable
 * once constructed, and a key that a source leaves out keeps its default. A new setting needs a
 * field with a default, an accessor pair and a Q_PROPERTY spelled exactly like the key; without
 * the property, setProperty() creates a dynamic property that the getters never see.
 */
#pragma once

#include "ktvocore_global.h"

#include <QObject>
#include <QString>

// Switches and limits set by the service side. The property names are the
// server's configuration keys, so every source fills the object by name.
// A Win/Mac pair shares one member; writing the Mac form changes nothing.
class KTVOCORE_EXPORT ServerAppConfig : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool uploadTeacherLogs READ getUploadTeacherLogs WRITE setUploadTeacherLogs)
    Q_PROPERTY(bool uploadStudentLogs READ getUploadStudentLogs WRITE setUploadStudentLogs)
    Q_PROPERTY(bool openBlackBoard READ getOpenBlackBoard WRITE setOpenBlackBoard)
    Q_PROPERTY(bool openBeautyWin READ getOpenBeautyWin WRITE setOpenBeautyWin)
    Q_PROPERTY(bool openBeautyMac READ getOpenBeautyMac WRITE setOpenBeautyMac)
    Q_PROPERTY(bool whiteboardNoCb READ getWhiteboardNoCb WRITE setWhiteboardNoCb)
    Q_PROPERTY(bool netJudgeGreyPoly READ getNetJudgeGreyPoly WRITE setNetJudgeGreyPoly)
    Q_PROPERTY(
        bool netJudgeUseRtcStatsV2 READ getNetJudgeUseRtcStatsV2 WRITE setNetJudgeUseRtcStatsV2)
    Q_PROPERTY(bool openAiPlayerWinV2 READ getOpenAiPlayerWin WRITE setOpenAiPlayerWin)
    Q_PROPERTY(bool openAiPlayerMacV2 READ getOpenAiPlayerMac WRITE setOpenAiPlayerMac)
    Q_PROPERTY(int seekTimeWin READ getSeekTimeWin WRITE setSeekTimeWin)
    Q_PROPERTY(int seekTimeMac READ getSeekTimeMac WRITE setSeekTimeMac)
    Q_PROPERTY(int maxSeekCountWin READ getMaxSeekCountWin WRITE setMaxSeekCountWin)
    Q_PROPERTY(int maxSeekCountMac READ getMaxSeekCountMac WRITE setMaxSeekCountMac)
    Q_PROPERTY(bool videoPlayerModeGL READ getVideoPlayerModeGL WRITE setVideoPlayerModeGL)
    Q_PROPERTY(bool openBackgroudWin READ getOpenBackgroudWin WRITE setOpenBackgroudWin)
    Q_PROPERTY(bool openBackgroudMac READ getOpenBackgroudMac WRITE setOpenBackgroudMac)
    Q_PROPERTY(bool openVideoPK READ getOpenVideoPK WRITE setOpenVideoPK)
    Q_PROPERTY(int myGroupAswRankTime READ getMyGroupAswRankTime WRITE setMyGroupAswRankTime)
    Q_PROPERTY(int groupsAswRankTime READ getGroupsAswRankTime WRITE setGroupsAswRankTime)
    Q_PROPERTY(bool openWebOptimize READ getOpenWebOptimize WRITE setOpenWebOptimize)
    Q_PROPERTY(
        bool whiteboardMsgOptimize READ getWhiteboardMsgOptimize WRITE setWhiteboardMsgOptimize)
    Q_PROPERTY(double doubleValueTest READ getDoubleValueTest WRITE setDoubleValueTest)
    Q_PROPERTY(QString userCustomConfigUrl READ getUserCustomConfigUrl WRITE setUserCustomConfigUrl)
    Q_PROPERTY(
        bool useNewDeviceDetection READ getUseNewDeviceDetection WRITE setUseNewDeviceDetection)
    Q_PROPERTY(int autoDeviceDetectionLimit READ getAutoDeviceDetectionLimit WRITE
                   setAutoDeviceDetectionLimit)
    Q_PROPERTY(int selectDeviceDetectionLimit READ getSelectDeviceDetectionLimit WRITE
                   setSelectDeviceDetectionLimit)
    Q_PROPERTY(int AiPlayerType READ getAiPlayerType WRITE setAiPlayerType)
    Q_PROPERTY(
        QString deviceDetectionLimit READ getDeviceDetectionLimit WRITE setDeviceDetectionLimit)
    Q_PROPERTY(bool agoraPlayerUseSoftwareDecoding READ getAgoraPlayerUseSoftwareDecoding WRITE
                   setAgoraPlayerUseSoftwareDecoding)

public:
    // Once this returns each field has a defined value: the bools and numbers from the
    // initialisers below, the folder from the constructor, and deviceDetectionLimit as an empty
    // string.
    ServerAppConfig();
    // QObject's destructor is virtual, so deleting the object through a QObject pointer also
    // releases the strings held here.
    ~ServerAppConfig() override;

    // The READ clauses above refer to these getters by name, so renaming one means changing its
    // Q_PROPERTY as well, or the build fails.
    bool getUploadTeacherLogs() const;
    bool getUploadStudentLogs() const;
    bool getOpenBlackBoard() const;
    bool getOpenBeautyWin() const;
    bool getOpenBeautyMac() const;
    bool getWhiteboardNoCb() const;
    bool getNetJudgeGreyPoly() const;
    bool getNetJudgeUseRtcStatsV2() const;
    bool getOpenAiPlayerWin() const;
    // Serves the key openAiPlayerMacV2 but returns the same field as getOpenAiPlayerWin().
    bool getOpenAiPlayerMac() const;
    int getSeekTimeWin() const;
    int getSeekTimeMac() const;
    int getMaxSeekCountWin() const;
    int getMaxSeekCountMac() const;
    bool getVideoPlayerModeGL() const;
    bool getOpenBackgroudWin() const;
    bool getOpenBackgroudMac() const;
    bool getOpenVideoPK() const;
    int getMyGroupAswRankTime() const;
    int getGroupsAswRankTime() const;
    bool getOpenWebOptimize() const;
    bool getWhiteboardMsgOptimize() const;
    double getDoubleValueTest() const;
    QString getUserCustomConfigUrl() const;
    bool getUseNewDeviceDetection() const;
    int getAutoDeviceDetectionLimit() const;
    int getSelectDeviceDetectionLimit() const;
    // The property and the field both start with a capital A. Property names are case-sensitive,
    // so a key written aiPlayerType would not reach them.
    int getAiPlayerType() const;
    QString getDeviceDetectionLimit() const;
    bool getAgoraPlayerUseSoftwareDecoding() const;

    // None of the properties has a NOTIFY signal, so bindings and cached copies are not told when
    // a setter runs.
    void setUploadTeacherLogs(bool value);
    void setUploadStudentLogs(bool value);
    void setOpenBlackBoard(bool value);
    void setOpenBeautyWin(bool value);
    // Kept so that the Mac key remains a writable property: writing it by name succeeds and leaves
    // the state as it was.
    void setOpenBeautyMac(bool value);
    void setWhiteboardNoCb(bool value);
    void setNetJudgeGreyPoly(bool value);
    void setNetJudgeUseRtcStatsV2(bool value);
    void setOpenAiPlayerWin(bool value);
    void setOpenAiPlayerMac(bool value);
    void setSeekTimeWin(int value);
    void setSeekTimeMac(int value);
    void setMaxSeekCountWin(int value);
    void setMaxSeekCountMac(int value);
    void setVideoPlayerModeGL(bool value);
    void setOpenBackgroudWin(bool value);
    void setOpenBackgroudMac(bool value);
    void setOpenVideoPK(bool value);
    void setMyGroupAswRankTime(int value);
    void setGroupsAswRankTime(int value);
    void setOpenWebOptimize(bool value);
    void setWhiteboardMsgOptimize(bool value);
    void setDoubleValueTest(double value);
    void setUserCustomConfigUrl(QString value);
    void setUseNewDeviceDetection(bool value);
    void setAutoDeviceDetectionLimit(int value);
    void setSelectDeviceDetectionLimit(int value);
    void setAiPlayerType(int value);
    void setDeviceDetectionLimit(QString value);
    void setAgoraPlayerUseSoftwareDecoding(bool value);

    // These defaults are what callers see before any key is applied. Both log switches start on,
    // so a source has to send false explicitly to turn one off.
    bool uploadTeacherLogs = true;
    bool uploadStudentLogs = true;
    bool openBlackBoard = true;
    // Backs both openBeautyWin and openBeautyMac; there is no separate Mac field to keep in step.
    bool openBeautyWin = true;
    bool whiteboardNoCb = true;
    bool netJudgeGreyPoly = true;
    bool netJudgeUseRtcStatsV2 = true;
    // The matching keys end in V2 while the field does not, so renaming the field leaves the keys
    // unchanged as long as the Q_PROPERTY names stay.
    bool openAiPlayerWin = true;
    bool videoPlayerModeGL = false;
    bool openBackgroudWin = false;
    bool openVideoPK = true;
    bool openWebOptimize = true;
    bool whiteboardMsgOptimize = false;
    bool useNewDeviceDetection = false;
    bool agoraPlayerUseSoftwareDecoding = false;
    // Shared by the Win and Mac seek-time properties, as maxSeekCountWin is by its own pair. Zero
    // is both the default and a value a source can send, so it does not show whether the key
    // arrived.
    int seekTimeWin = 0;
    int maxSeekCountWin = 0;
    // Independent of groupsAswRankTime: setting this to 8 leaves the other at 15.
    int myGroupAswRankTime = 5;
    int groupsAswRankTime = 15;
    int autoDeviceDetectionLimit = 10080;
    int selectDeviceDetectionLimit = 1440;
    int AiPlayerType = 0;
    double doubleValueTest = 0.0;
    // Has no initialiser because the constructor supplies the default; another constructor would
    // have to set it too, or the folder would start empty.
    QString userCustomConfigUrl;
    QString deviceDetectionLimit;

private:
    // QObject cannot be copied anyway; this makes the rule explicit for the class. Share the
    // object by pointer or reference, since a copy would also have split the settings into two
    // states.
    Q_DISABLE_COPY(ServerAppConfig)
};
