#include "session_testutil.h"

#include <QMetaMethod>
#include <QMetaType>

using namespace SessionTest;

namespace {

void setLesson(const QString& clientRole, const QString& ownRole, const QString& progress, const QString& stage) {
    CKtVoCore* c = core();
    c->m_loginInfo.role = clientRole;
    c->m_loginInfo.selfUser.role = ownRole;
    c->m_courseInfo.progress = progress;
    c->m_courseInfo.realmStage = stage;
}

const QString T = "TEACHER";
const QString S = "STUDENT";
const QString TU = "TUTOR";
const QString PRE = "PRE_LESSON";
const QString IN = "IN_LESSON";
const QString AFTER = "AFTER_LESSON";
const QString NS = "LESSON_NOT_START";
const QString ST = "LESSON_STARTED";

}  // namespace

class SessionQueries : public SessionFixture {};

TEST_F(SessionQueries, RoleAndLessonStateTruthTable) {
    struct Row {
        QString client, own, progress, stage;
        bool teacherClient, selfTeacher, selfStudent, selfTutor, started, holder, ready, tutorOnClass;
    };
    const Row rows[] = {
        // Empty own role: a teacher client is teacher and tutor at once.
        {T, "", PRE, NS, true, true, false, true, false, true, false, true},
        {T, "", PRE, ST, true, true, false, true, true, true, true, true},
        {T, "", IN, ST, true, true, false, true, true, true, true, false},
        {T, "", IN, NS, true, true, false, true, false, true, false, false},
        {T, "", AFTER, NS, true, true, false, true, false, true, true, true},
        {S, "", IN, ST, false, false, true, false, true, false, false, false},
        {S, "", PRE, NS, false, false, true, false, false, false, false, false},
        {"", "", IN, ST, false, false, true, false, true, false, false, false},
        {"teacher", "", IN, ST, false, false, true, false, true, false, false, false},
        // The tutor holds the class before and after the lesson.
        {T, TU, PRE, NS, true, false, false, true, false, true, false, false},
        {T, TU, PRE, ST, true, false, false, true, true, true, true, false},
        {T, TU, PRE, "LESSON_END", true, false, false, true, false, true, true, false},
        {T, TU, IN, ST, true, false, false, true, true, false, false, false},
        {T, TU, AFTER, NS, true, false, false, true, false, true, true, false},
        // The teacher holds it during the lesson.
        {T, T, IN, ST, true, true, false, false, true, true, true, false},
        {T, T, IN, NS, true, true, false, false, false, true, false, false},
        {T, T, PRE, ST, true, true, false, false, true, false, false, true},
        {T, T, AFTER, ST, true, true, false, false, true, false, false, true},
        // The own role decides over the client role once it is known.
        {T, S, IN, ST, true, false, true, false, true, false, false, false},
        {S, T, IN, ST, false, true, false, false, true, true, true, false},
        {S, TU, PRE, ST, false, false, false, true, true, true, true, false},
        {T, "ASSISTANT", IN, ST, true, false, false, false, true, false, false, false},
        {T, "tutor", PRE, ST, true, false, false, false, true, false, false, false},
    };
    CKtVoCore* c = core();
    for (const Row& r : rows) {
        setLesson(r.client, r.own, r.progress, r.stage);
        const std::string at = (r.client + "/" + r.own + "/" + r.progress + "/" + r.stage).toStdString();
        EXPECT_EQ(c->isTeacherClient(), r.teacherClient) << at;
        EXPECT_EQ(c->getClientLoginShortType(), r.teacherClient ? "_t" : "_s") << at;
        EXPECT_EQ(c->isSelfTeacher(), r.selfTeacher) << at;
        EXPECT_EQ(c->isSelfStudent(), r.selfStudent) << at;
        EXPECT_EQ(c->isSelfTutor(), r.selfTutor) << at;
        EXPECT_EQ(c->isClassStarted(), r.started) << at;
        EXPECT_EQ(c->isSelfClassHolder(), r.holder) << at;
        EXPECT_EQ(c->isSelfClassHolderReady(), r.ready) << at;
        EXPECT_EQ(c->isTutorOnClass(), r.tutorOnClass) << at;
    }
}

TEST_F(SessionQueries, GuidePageShowsOnlyToTheHolderOfAStartedLesson) {
    struct Row {
        QString own, progress, stage;
        bool flag, ai, shown;
    };
    const Row rows[] = {
        {T, IN, ST, true, false, true},    {T, IN, NS, true, false, false},  {T, PRE, ST, true, false, false},
        {TU, PRE, ST, true, false, true},  {TU, PRE, NS, true, false, false}, {TU, AFTER, ST, true, false, false},
        {S, IN, ST, true, false, false},   {T, IN, ST, false, false, false}, {T, IN, ST, true, true, false},
        {"", PRE, ST, true, false, true},
    };
    CKtVoCore* c = core();
    for (const Row& r : rows) {
        setLesson(T, r.own, r.progress, r.stage);
        c->m_appConfig.showGuidePage = r.flag;
        c->m_courseInfo.playType = r.ai ? 1 : 0;
        EXPECT_EQ(c->isShowGuidePage(), r.shown) << (r.own + "/" + r.progress + "/" + r.stage).toStdString();
    }
}

TEST_F(SessionQueries, OperationControlForEachType) {
    using Type = KtGlobal::OperationControlType;
    // -1: the output is not written.
    struct Row {
        QString client, own, progress, stage;
        int visible03, disabled03, visible4, disabled4;
    };
    const Row rows[] = {
        {T, T, PRE, NS, 1, 1, 1, 1},   {T, T, IN, ST, 1, 0, 1, 0},    {T, T, IN, NS, 1, 1, 1, 0},
        {T, T, AFTER, ST, 1, 1, 1, 0}, {T, TU, PRE, ST, 1, 0, 0, -1}, {T, TU, PRE, NS, 0, -1, 0, -1},
        {T, TU, IN, ST, 0, -1, 0, -1}, {T, S, IN, ST, 0, -1, 1, 0},   {T, "", PRE, ST, 1, 0, 0, -1},
        {T, "", PRE, NS, 1, 1, 0, -1}, {S, "", IN, ST, 0, -1, 1, 0},
    };
    CKtVoCore* c = core();
    for (const Row& r : rows) {
        setLesson(r.client, r.own, r.progress, r.stage);
        const std::string at = (r.client + "/" + r.own + "/" + r.progress + "/" + r.stage).toStdString();
        for (int type = 0; type <= 4; ++type) {
            const int wantVisible = type == 4 ? r.visible4 : r.visible03;
            const int wantDisabled = type == 4 ? r.disabled4 : r.disabled03;
            for (bool initial : {false, true}) {
                bool visible = initial;
                bool disabled = initial;
                c->getOperationControl(Type(type), visible, disabled);
                EXPECT_EQ(visible, wantVisible == 1) << at << " type " << type;
                EXPECT_EQ(disabled, wantDisabled == -1 ? initial : wantDisabled == 1) << at << " type " << type;
            }
        }
        for (int other : {5, -1, 100}) {
            for (bool initial : {false, true}) {
                bool visible = initial;
                bool disabled = !initial;
                c->getOperationControl(Type(other), visible, disabled);
                EXPECT_EQ(visible, initial);
                EXPECT_EQ(disabled, !initial);
            }
        }
    }
}

TEST_F(SessionQueries, SelfTeacherAndTutorIdentities) {
    CKtVoCore* c = core();
    // Nobody known yet: the empty id is the own one.
    EXPECT_TRUE(c->isSelf(""));
    EXPECT_FALSE(c->isSelf("x"));

    c->m_courseInfo.teacher.userId = "t1";
    c->m_courseInfo.tutor.userId = "tu1";
    KtUserInfo a;
    a.userId = "tu1";
    a.name = "Anna";
    KtUserInfo b;
    b.userId = "tu2";
    b.name = "Bert";
    KtUserInfo b2;
    b2.userId = "tu3";
    b2.name = "Bert";
    c->m_courseInfo.tutors = {a, b, b2};

    struct Row {
        QString client, own, ownId, id;
        bool self;
    };
    const Row rows[] = {
        {T, T, "me", "t1", true},    {T, T, "me", "me", true},   {T, T, "me", "tu1", false},
        {T, TU, "me", "tu1", true},  {T, TU, "me", "t1", false}, {T, S, "me", "t1", false},
        {T, S, "me", "me", true},    {T, "", "me", "t1", true},  {T, "", "me", "tu1", true},
        {S, "", "me", "t1", false},  {T, T, "me", "T1", false},  {T, T, "", "", true},
    };
    for (const Row& r : rows) {
        c->m_loginInfo.role = r.client;
        c->m_loginInfo.selfUser.role = r.own;
        c->m_loginInfo.selfUser.userId = r.ownId;
        EXPECT_EQ(c->isSelf(r.id), r.self) << (r.client + "/" + r.own + "/" + r.ownId + "/" + r.id).toStdString();
    }
    // An empty teacher id never matches through the teacher rule.
    c->m_courseInfo.teacher.userId.clear();
    c->m_loginInfo.role = T;
    c->m_loginInfo.selfUser.role = T;
    c->m_loginInfo.selfUser.userId = "me";
    EXPECT_FALSE(c->isSelf(""));

    EXPECT_TRUE(c->isTutor("tu1"));
    EXPECT_FALSE(c->isTutor("tu2"));
    c->m_courseInfo.teacher.userId = "t1";
    EXPECT_TRUE(c->isTeacher("t1"));
    EXPECT_FALSE(c->isTeacher("T1"));
    c->m_loginInfo.selfUser.userId = "tu2";
    EXPECT_TRUE(c->isTutor());
    c->m_loginInfo.selfUser.userId = "t1";
    EXPECT_FALSE(c->isTutor());
    EXPECT_EQ(c->getTutorIdByName("Bert"), "tu2");
    EXPECT_EQ(c->getTutorIdByName("Anna"), "tu1");
    EXPECT_EQ(c->getTutorIdByName("anna"), "");
    EXPECT_EQ(c->getTutorIdByName(""), "");
}

TEST_F(SessionQueries, LessonKindsAndExamStates) {
    struct Kind {
        int playType, classType, courseMark, grinding;
        QString own, progress;
        bool ai, big, small, rec, selfStudy, selfStudyTeacher, aiTutor, aiLessonTutor;
    };
    const Kind kinds[] = {
        {0, 2, 0, 0, T, IN, false, false, false, false, false, false, false, false},
        {1, 2, 0, 0, TU, IN, true, false, false, false, false, false, true, true},
        {1, 2, 0, 0, TU, PRE, true, false, false, false, false, false, true, false},
        {1, 2, 0, 0, T, IN, true, false, false, false, false, false, false, false},
        {0, 0, 2, 0, T, IN, false, true, true, false, false, false, false, false},
        {0, 1, 4, 4, T, IN, false, false, false, true, false, false, false, false},
        {0, 1, 4, 5, T, IN, false, false, false, false, true, true, false, false},
        {0, 1, 4, 5, S, IN, false, false, false, false, true, false, false, false},
        {0, 1, 3, 5, T, IN, false, false, false, false, false, false, false, false},
    };
    CKtVoCore* c = core();
    for (const Kind& k : kinds) {
        setLesson(T, k.own, k.progress, ST);
        c->m_courseInfo.playType = k.playType;
        c->m_courseInfo.classType = k.classType;
        c->m_courseInfo.courseMark = k.courseMark;
        c->m_courseInfo.grindingScenario = k.grinding;
        const std::string at = QString("%1/%2/%3/%4/%5/%6")
                                   .arg(k.playType)
                                   .arg(k.classType)
                                   .arg(k.courseMark)
                                   .arg(k.grinding)
                                   .arg(k.own, k.progress)
                                   .toStdString();
        EXPECT_EQ(c->isAiLesson(), k.ai) << at;
        EXPECT_EQ(c->isBigLesson(), k.big) << at;
        EXPECT_EQ(c->isSmallLesson(), k.small) << at;
        EXPECT_EQ(c->isRECRoom(), k.rec) << at;
        EXPECT_EQ(c->isSelfStudyRoom(), k.selfStudy) << at;
        EXPECT_EQ(c->isSelfStudyRoomTeacher(), k.selfStudyTeacher) << at;
        EXPECT_EQ(c->isAiTutor(), k.aiTutor) << at;
        EXPECT_EQ(c->isAILessonTutor(), k.aiLessonTutor) << at;
    }

    struct Exam {
        int status;
        bool reopen, started, completed, closed;
    };
    const Exam exams[] = {
        {-1, false, false, false, true}, {-1, true, false, false, false}, {0, false, false, false, false},
        {1, false, true, false, false},  {2, false, false, true, false},  {3, false, false, false, true},
        {3, true, false, false, false},  {4, false, false, false, false},
    };
    for (const Exam& e : exams) {
        c->m_classroomExam.status = e.status;
        c->m_classroomExam.onReOpen = e.reopen;
        EXPECT_EQ(c->isClassroomExamStarted(), e.started) << e.status;
        EXPECT_EQ(c->isClassroomExamCompleted(), e.completed) << e.status;
        EXPECT_EQ(c->isClassroomExamClosed(), e.closed) << e.status << e.reopen;
    }
}

TEST_F(SessionQueries, CourseInfoDescribesTheBoardOnShow) {
    CKtVoCore* c = core();
    CourseWareInfo& cw = c->m_courseWareInfo;
    auto keys = [](const QMap<QString, QVariant>& m) { return QStringList(m.keys()); };

    cw.whiteboardType = 0;
    cw.orxInfo.rawJson = R"({"a":1})";
    cw.orxInfo.coursewareHfiveId = 12345;
    cw.orxInfo.page = 3;
    cw.orxInfo.pageNo = 9;
    c->m_courseInfo.progress = IN;
    QMap<QString, QVariant> m = c->GetCourseInfo();
    EXPECT_EQ(keys(m), (QStringList{"courseProgress", "data", "id", "name", "page", "pageTotal", "type"}));
    EXPECT_EQ(m.value("data").toString(), R"({"a":1})");
    EXPECT_EQ(m.value("id").userType(), int(QMetaType::QString));
    EXPECT_EQ(m.value("id").toString(), "12345");
    EXPECT_EQ(m.value("name").toString(), "ORX");
    EXPECT_EQ(m.value("page").userType(), int(QMetaType::Int));
    EXPECT_EQ(m.value("page").toInt(), 3);
    EXPECT_EQ(m.value("pageTotal").toInt(), 9);
    EXPECT_EQ(m.value("type").toString(), "orx");
    EXPECT_EQ(m.value("courseProgress").toString(), IN);

    // Documents: the first current one during the lesson.
    cw.whiteboardType = 1;
    CourseWareForTeacher d1, d2, d3;
    d1.lesHash = "h1";
    d2.lesHash = "h2";
    d2.current = true;
    d2.page = 4;
    d2.pageTotal = 12;
    d2.rawJson = "{doc2}";
    d3.lesHash = "h3";
    d3.current = true;
    d3.currentTime = 99;
    cw.documents = {d1, d2, d3};
    m = c->GetCourseInfo();
    EXPECT_EQ(keys(m), (QStringList{"courseProgress", "data", "id", "name", "page", "pageTotal"}));
    EXPECT_EQ(m.value("id").toString(), "h2");
    EXPECT_EQ(m.value("name").toString(), "PPT");
    EXPECT_EQ(m.value("data").toString(), "{doc2}");
    EXPECT_EQ(m.value("page").toInt(), 4);
    EXPECT_EQ(m.value("pageTotal").toInt(), 12);

    cw.documents = {d1};
    m = c->GetCourseInfo();
    EXPECT_EQ(keys(m), QStringList{"courseProgress"});

    // Before and after the lesson: the lesson's own documents, current or not.
    cw.beforeClassDoc.lesHash = "before";
    cw.afterClassDoc.lesHash = "after";
    c->m_courseInfo.progress = PRE;
    EXPECT_EQ(c->GetCourseInfo().value("id").toString(), "before");
    c->m_courseInfo.progress = AFTER;
    EXPECT_EQ(c->GetCourseInfo().value("id").toString(), "after");
    EXPECT_EQ(c->GetCourseInfo().value("courseProgress").toString(), AFTER);

    cw.whiteboardType = 2;
    cw.pageNo = 5;
    m = c->GetCourseInfo();
    EXPECT_EQ(keys(m), (QStringList{"courseProgress", "id", "name", "page", "pageTotal", "type"}));
    EXPECT_EQ(m.value("id").toString(), "draftboard");
    EXPECT_EQ(m.value("name").toString(), QString::fromUtf8("\xE9\xBB\x91\xE6\x9D\xBF"));
    EXPECT_EQ(m.value("page").toInt(), 5);
    EXPECT_EQ(m.value("pageTotal").toInt(), 100);
    EXPECT_EQ(m.value("type").toString(), "draftboard");

    cw.whiteboardType = 7;
    EXPECT_EQ(keys(c->GetCourseInfo()), QStringList{"courseProgress"});
}

TEST_F(SessionQueries, SmallStateSettersAndVideoStatus) {
    CKtVoCore* c = core();
    for (bool v : {true, false, true}) {
        c->setInDrillRoom(v);
        EXPECT_EQ(c->inDrillRoom(), v);
        EXPECT_EQ(c->m_inDrillRoom, v);
        c->setInSelfStudyRoom(v);
        EXPECT_EQ(c->isInSelfStudyRoom(), v);
        c->setInSelfStudyRoomExam(v);
        EXPECT_EQ(c->isInSelfStudyRoomExam(), v);
        c->setSelfStudyRoomUIOpen(v);
        EXPECT_EQ(c->isSelfStudyRoomUIOpen(), v);
        c->setUseCefSelfRendering(v);
        EXPECT_FALSE(c->isUseCefSelfRendering());
    }

    CourseWareVideo v1, v2, v3;
    v1.id = 1;
    v2.id = 2;
    v3.id = 2;
    c->m_courseWareInfo.videos = {v1, v2, v3};
    c->updateVideoStatus(2, 9);
    c->updateVideoStatus(5, 7);
    EXPECT_EQ(c->m_courseWareInfo.videos[0].status, 0);
    EXPECT_EQ(c->m_courseWareInfo.videos[1].status, 9);
    EXPECT_EQ(c->m_courseWareInfo.videos[2].status, 0);
}

TEST_F(SessionQueries, WindowsAreTrackedUntilDestroyed) {
    CKtVoCore* c = core();
    EXPECT_EQ(c->mainWindow(), nullptr);
    auto* w = new QObject;
    c->m_mainWindow = w;
    c->m_voWindow = w;
    EXPECT_EQ(c->mainWindow(), w);
    EXPECT_EQ(c->voWindow(), w);
    delete w;
    EXPECT_EQ(c->mainWindow(), nullptr);
    EXPECT_EQ(c->voWindow(), nullptr);
}

TEST(SessionSingleton, ConstructionRegistersTheSevenMetaTypes) {
    const char* names[] = {"KtUserInfo",          "KtGlobal::MediaType", "KtGlobal::NetworkState",
                           "KtGlobal::SubscribeType", "QList<KtUserInfo>", "QList<StudentGroup>",
                           "DeviceState"};
    if (KtVoTest::childRole() != "meta") {
        const KtVoTest::ChildResult r = KtVoTest::runChild("SessionSingleton.ConstructionRegistersTheSevenMetaTypes", "meta");
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        return;
    }
    // Fresh process: nothing has registered the names yet.
    for (const char* n : names) EXPECT_EQ(QMetaType::type(n), int(QMetaType::UnknownType)) << n;
    CKtVoCore* c = CKtVoCore::instance();
    EXPECT_EQ(CKtVoCore::instance(), c);
    for (const char* n : names) EXPECT_NE(QMetaType::type(n), int(QMetaType::UnknownType)) << n;
    EXPECT_EQ(c->parent(), nullptr);

    // The two signals, and no slots of its own.
    const QMetaObject* mo = c->metaObject();
    EXPECT_GE(mo->indexOfSignal("sigAppThemeColorChanged()"), mo->methodOffset());
    EXPECT_GE(mo->indexOfSignal("sigCrashNotify()"), mo->methodOffset());
    EXPECT_EQ(mo->methodCount() - mo->methodOffset(), 2);
}
