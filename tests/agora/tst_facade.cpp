// The facade: one object for every thread, its meta-object, the queued
// arguments' types and the empty answers while there is no engine.
#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaType>

#include <thread>

#include "agoratest.h"
#include "ktvotest.h"

using namespace AgoraTest;

namespace {

class Facade : public BridgeTest {};

// The loop variable is a reference, so each lambda writes to its own element of seen; four threads
// share no slot, and the joins finish every write before the comparisons read the array.
TEST_F(Facade, OneObjectForEveryThread) {
    CKtAgoraControl* seen[4] = {};
    std::vector<std::thread> threads;
    for (auto& s : seen) threads.emplace_back([&s] { s = CKtAgoraControl::instance(); });
    for (auto& t : threads) t.join();
    for (CKtAgoraControl* s : seen) EXPECT_EQ(s, CKtAgoraControl::instance());
    // With no parent, no other QObject deletes the facade as its child. Its thread must be the
    // application's, because queued calls to a QObject run on the thread it belongs to.
    EXPECT_EQ(CKtAgoraControl::instance()->parent(), nullptr);
    EXPECT_EQ(CKtAgoraControl::instance()->thread(), QCoreApplication::instance()->thread());
}

// Asked for first on another thread (in a child process, where nothing has
// made it yet), the facade still belongs to the main thread.
TEST(FacadeThread, BelongsToTheMainThreadWhoeverAsksFirst) {
    // The same test body runs in both processes. The child sees the role "worker", does the real
    // check and returns here; without the return it would go on to start a child of its own.
    if (KtVoTest::childRole() == "worker") {
        CKtAgoraControl* made = nullptr;
        // The facade has to be asked for on this thread before the main thread touches it, so the
        // main thread's own call comes after the join.
        std::thread([&made] { made = CKtAgoraControl::instance(); }).join();
        EXPECT_EQ(made, CKtAgoraControl::instance());
        EXPECT_EQ(made->thread(), QCoreApplication::instance()->thread());
        return;
    }
    const KtVoTest::ChildResult r =
        KtVoTest::runChild("FacadeThread.BelongsToTheMainThreadWhoeverAsksFirst", "worker");
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Exit code 0 alone is not enough: googletest also ends with 0 when the filter matches no
    // test, for instance after a rename. The summary line proves that one test ran and passed.
    EXPECT_TRUE(r.out.contains("[  PASSED  ] 1 test")) << r.out.toStdString();
}

// The lists are compared element by element, so moving, renaming or adding a signal or public slot
// in the class fails here. Signals are compared by name, slots by full signature, so a changed
// slot parameter type fails too.
TEST_F(Facade, MetaObjectHoldsTheSignalsAndSlotsInOrder) {
    const QMetaObject& mo = CKtAgoraControl::staticMetaObject;
    EXPECT_STREQ(mo.className(), "CKtAgoraControl");
    QStringList signalNames, slotNames;
    // Starting at methodOffset() leaves out what QObject itself declares, such as destroyed() and
    // deleteLater().
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        if (m.methodType() == QMetaMethod::Signal) signalNames << QString::fromLatin1(m.name());
        if (m.methodType() == QMetaMethod::Slot && m.access() == QMetaMethod::Public)
            slotNames << QString::fromLatin1(m.methodSignature());
    }
    EXPECT_EQ(signalNames,
              (QStringList{"sigAgoraStateChanged", "sigAgoraTrackStatic", "sigVideoDisplay",
                           "sigAgoraLeaveChannel", "sigAgoraJoinChannel",
                           "sigAudioVolumeIndication", "sigNetworkState",
                           "sigTestLastmileQualityFinished", "sigAgoraImageRender",
                           "sigCheckMainThreadRun", "sigJoinChannelToMediaPlayer",
                           "sigDetectNetworkFinished", "sigDeviceStateChanged", "sigLastmileDelay",
                           "sigAudioMixingStateChanged", "sigAgoraNetworkTypeChanged",
                           "sigAgoraCPUTotalUsage", "sigAgoraEventNotify", "sigAgoraStreamEvent",
                           "sigAgoraSubscribeEvent"}));
    EXPECT_EQ(slotNames, (QStringList{"setLocalVideoView(void*)", "setRemoteVideoView(uint,void*)",
                                      "onOpenScreenCapture(int,int,int,int)", "onHandleTransForm()",
                                      "onMediaControl(KtGlobal::MediaAction,QString,int)"}));
    // propertyCount() includes inherited properties, so equality with QObject's count means that
    // the class adds none of its own.
    EXPECT_EQ(mo.propertyCount(), QObject::staticMetaObject.propertyCount());
    EXPECT_EQ(CKtAgoraControl::instance()->qt_metacast("CKtAgoraControl"), CKtAgoraControl::instance());
}

// A queued connection copies its arguments into an event and finds their types by name; an
// unregistered type makes Qt refuse the connection with a warning at run time, which no compiler
// reports. The facade is made first, so a registration done while it is built counts.
TEST_F(Facade, QueuedArgumentTypesAreRegistered) {
    CKtAgoraControl::instance();
    for (const char* name : {"KtGlobal::NetworkState", "KtGlobal::MediaType", "QImage", "uint"})
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
}

TEST_F(Facade, WithoutAnEngineEverythingAnswersEmpty) {
    CKtAgoraControl* f = facade();
    using T = KtGlobal::MediaType;
    for (T type : {T::VIDEO, T::MIC, T::MIC_V2, T::SPEAKER, T::AUDIO_MIXING}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_TRUE(f->getDeviceList(type).isEmpty());
        EXPECT_TRUE(f->getDevicesMap(type).isEmpty());
        EXPECT_TRUE(f->getCurDeviceID(type).isEmpty());
        // The one answer that is not empty or zero: without an engine a device counts as muted.
        EXPECT_TRUE(f->isDeviceMute(type));
        EXPECT_EQ(f->getDeviceVolume(type), 0);
        EXPECT_EQ(f->getDuration(type), 0);
        EXPECT_EQ(f->getDuration(type, "/tmp/a.mp3"), 0);
        EXPECT_EQ(f->getCurrentPosition(type), 0);
    }
    EXPECT_TRUE(f->getCurMicName().isEmpty());
    EXPECT_TRUE(f->getCurSpeakerName().isEmpty());
    EXPECT_TRUE(f->getCurCameraName().isEmpty());
    EXPECT_EQ(f->getSystemVolume(), 0);
    EXPECT_FALSE(f->isInitialized());
    EXPECT_FALSE(f->isInChannel());
    EXPECT_FALSE(f->isLoopbackEnable());
    EXPECT_FALSE(f->startVideoEchoTest("t", "c"));
    // The frame observer exists from the start.
    f->setPreviewSelf(true);
    EXPECT_TRUE(AgoraManagerTestAccess::previewSelf());
    f->resetRenderDataCache();
    f->onHandleTransForm();
    // The preview switch, the cache reset and the frame-processing set-up above must all work on
    // local state, without a call to an engine.
    EXPECT_TRUE(engineCalls().isEmpty());
}

// Three calls give three signals, although the second join is refused: a refusal must still tell
// the media player. The signal's emitter is recorded as well, and the first must be the calling
// thread.
TEST_F(Facade, JoinAndStudyRoomAlwaysTellTheMediaPlayer) {
    SignalLog& log = recorded;
    facade()->joinChannel(room(0, 0));
    facade()->joinChannel(room(1001, 7));  // no engine and no course id: refused
    facade()->startStudyRoomLocalVideo(5);
    drainEvents();
    EXPECT_EQ(log.texts({"mediaPlayer"}), (QStringList{"mediaPlayer()", "mediaPlayer()", "mediaPlayer()"}));
    EXPECT_EQ(log.emitters().mid(0, 1), QStringList{threadName()});
}

}  // namespace
