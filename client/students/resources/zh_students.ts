<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the student area, one context per class. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CVSDispatcher</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Start PK</source>
        <translation>开始PK</translation>
    </message>
    <message>
        <source>End PK</source>
        <translation>结束PK</translation>
    </message>
    <message>
        <source>Waiting for the teacher to start</source>
        <translation>等待老师开始</translation>
    </message>
    <message>
        <source>Waiting for the teacher to open the battle</source>
        <translation>等待老师开启对战</translation>
    </message>
    <message>
        <source>PK mode is on, waiting for the teacher to pick the players</source>
        <translation>开启PK模式，等待老师挑选对战成员</translation>
    </message>
</context>
<context>
    <name>CVSGroupPanel</name>
    <message>
        <source>Group name</source>
        <translation>组名</translation>
    </message>
</context>
<context>
    <name>CVSMemberSeat</name>
    <message>
        <source>Drag a student here</source>
        <translation>拖动学生加入</translation>
    </message>
    <message>
        <source>Waiting to join</source>
        <translation>待加入</translation>
    </message>
</context>
<context>
    <name>CVideoPkSelectionWidget</name>
    <message>
        <source>Video PK</source>
        <translation>视频PK</translation>
    </message>
    <message>
        <source>Students can PK with the answer tool</source>
        <translation>可以结合答题器开启学生PK</translation>
    </message>
    <message>
        <source>Start PK mode</source>
        <translation>开启PK模式</translation>
    </message>
</context>
<context>
    <name>CStudentSearchWidget</name>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CStudentSearchListWidget</name>
    <message>
        <source>Not Found</source>
        <translation>暂无搜索结果</translation>
    </message>
</context>
<context>
    <name>CStudentSearchItem</name>
    <message>
        <source>[group %1]</source>
        <translation>[第%1组]</translation>
    </message>
</context>
<context>
    <name>FormHandsUpList</name>
    <message>
        <source>hands up</source>
        <translation>举手</translation>
    </message>
    <message>
        <source>-max show 50 people-</source>
        <translation>-最多显示50人-</translation>
    </message>
</context>
<context>
    <name>HandsUpListItem</name>
    <message>
        <source>[on tableing]</source>
        <translation>[上台中]</translation>
    </message>
    <message>
        <source>[on lian mai]</source>
        <translation>[连麦中]</translation>
    </message>
</context>
<context>
    <name>ConnectTipPanel</name>
    <message>
        <source>The lecturer 
 is connecting</source>
        <translation>主讲老师正在与
学生互动连线中</translation>
    </message>
    <message>
        <source>Group connecting...</source>
        <translation>小组连线中...</translation>
    </message>
    <message>
        <source>Apply join</source>
        <translation>申请加入</translation>
    </message>
    <message>
        <source>Applied</source>
        <translation>已申请</translation>
    </message>
    <message>
        <source>You could not apply to join when you are in the exam</source>
        <translation>刷题突破中无法申请加入小组教室</translation>
    </message>
    <message>
        <source>You could not apply to join when you are in micro lesson</source>
        <translation>精品微课中无法申请加入小组教室</translation>
    </message>
    <message>
        <source>Please apply to join after completing the exam</source>
        <translation>请完成考试后再申请加入~</translation>
    </message>
</context>
<context>
    <name>ApplyConfirmMessage</name>
    <message>
        <source>Group Classroom Notes</source>
        <translation>小组教室须知</translation>
    </message>
    <message>
        <source>In order not to interfere with other students' self-study, the group classroom is an interactive classroom for targeted questions and answers established by the teacher and some students. If you want to join, after submitting the application, the teacher can enter directly with the consent of the teacher.</source>
        <translation>小组教室为不干扰其余同学自习的前提下，老师与部分同学建立的针对性答疑解惑的互动教室，如想加入，提交申请后，老师同意即可直接进入。</translation>
    </message>
    <message>
        <source>In order not to interfere with other students' self-study, the group classroom is an interactive classroom for targeted questions and answers established by the teacher and some students. It supports up to %1 students to join at the same time.If you want to join, after submitting the application, the teacher can enter directly with the consent of the teacher.</source>
        <translation>小组教室为不干扰其余同学自习的前提下，老师与部分同学建立的针对性答疑解惑的互动教室，最多支持%1位同学同时加入，如想加入，提交申请后，老师同意即可直接进入。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Submit apply</source>
        <translation>提交申请</translation>
    </message>
</context>
</TS>
