<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the live classroom window, one context per class. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CAulinMainWindow</name>
    <message>
        <source>Known</source>
        <translation>知道了</translation>
    </message>
    <message>
        <source>Group Room</source>
        <translation>小组教室</translation>
    </message>
    <message>
        <source>failed to open classroom exam</source>
        <translation>进入课堂考试失败</translation>
    </message>
    <message>
        <source>failed to get exam record</source>
        <translation>获取考试记录失败</translation>
    </message>
    <message>
        <source>failed to lssue exam paper</source>
        <translation>下发试卷失败</translation>
    </message>
    <message>
        <source>exam id is invalid</source>
        <translation>非法的试卷ID</translation>
    </message>
    <message>
        <source>Teacher has issued the exam paper, please prepare for the exam</source>
        <translation>老师已下发试卷，请准备考试</translation>
    </message>
    <message>
        <source>Teacher has announced the exam results</source>
        <translation>老师已公布考试成绩</translation>
    </message>
    <message>
        <source>Teacher has hide the exam results</source>
        <translation>老师已隐藏考试成绩</translation>
    </message>
    <message>
        <source>failed to get answer basic info</source>
        <translation>获取答题明细失败</translation>
    </message>
    <message>
        <source>question id is invalid</source>
        <translation>获取明细失败(非法的question id)</translation>
    </message>
    <message>
        <source>title is empty</source>
        <translation>获取试卷记录失败</translation>
    </message>
    <message>
        <source>failed to get user answer info</source>
        <translation>获取学生答题信息失败</translation>
    </message>
    <message>
        <source>The teacher has added you to the group room, please speak actively</source>
        <translation>老师已将你加入小组教室，请积极发言哦～</translation>
    </message>
    <message>
        <source>failed to apply join drill room</source>
        <translation>申请失败</translation>
    </message>
    <message>
        <source>Success to apply, waiting for the teacher&apos;s approval.</source>
        <translation>申请成功，等待老师同意后直接加入</translation>
    </message>
    <message>
        <source>The teacher has finished the targeted guidance for you, please continue to study carefully</source>
        <translation>老师已结束对你的针对性辅导，请继续认真自习哦～</translation>
    </message>
    <message>
        <source>The teacher has closed the group room</source>
        <translation>老师已关闭小组教室</translation>
    </message>
    <message>
        <source>failed to start self study</source>
        <translation>开启自习失败</translation>
    </message>
    <message>
        <source>Start self study error</source>
        <translation>开启自习错误</translation>
    </message>
    <message>
        <source>Failed to ready micro lesson</source>
        <translation>微课准备失败</translation>
    </message>
    <message>
        <source>Micro lesson ready error</source>
        <translation>微课准备错误</translation>
    </message>
    <message>
        <source>failed to reopen self study</source>
        <translation>重新打开自习失败</translation>
    </message>
    <message>
        <source>Reopen self study error</source>
        <translation>重新打开自习失败</translation>
    </message>
    <message>
        <source>Failed to create work order, please try again later.</source>
        <translation>操作失败，请稍候再试</translation>
    </message>
    <message>
        <source>failed to send emotion</source>
        <translation>发送表情失败</translation>
    </message>
    <message>
        <source>You have been forbid chat</source>
        <translation>已被禁言</translation>
    </message>
    <message>
        <source>Chat message is over limit</source>
        <translation>聊天内容过长</translation>
    </message>
    <message>
        <source>failed to submit answer</source>
        <translation>提交答题失败</translation>
    </message>
    <message>
        <source>failed to end question</source>
        <translation>结束答题失败</translation>
    </message>
    <message>
        <source>Teacher has publish answers</source>
        <translation>老师已公布答案</translation>
    </message>
    <message>
        <source>Teacher has hide answers</source>
        <translation>老师已隐藏答案</translation>
    </message>
    <message>
        <source>The teacher turned on the timer. Please pay attention to the time~~</source>
        <translation>老师开启了计时器，请注意时间哦~~</translation>
    </message>
    <message>
        <source>failed to close selector</source>
        <translation>关闭随机选人失败</translation>
    </message>
    <message>
        <source>failed to begin competitive answer</source>
        <translation>开始抢答失败</translation>
    </message>
    <message>
        <source>failed to try compete</source>
        <translation>抢答失败</translation>
    </message>
    <message>
        <source>failed to close competitive answer</source>
        <translation>关闭抢答器失败</translation>
    </message>
</context>
<!-- The signalling library's failure texts (in the QObject context), which the classroom shows. -->
<context>
    <name>QObject</name>
    <message>
        <source>failed to lssue exam paper</source>
        <translation>下发试卷失败</translation>
    </message>
    <message>
        <source>failed to get exam committed list</source>
        <translation>获取考试提交列表失败</translation>
    </message>
    <message>
        <source>compete failed, version is null.</source>
        <translation>抢答失败，版本为空。</translation>
    </message>
    <message>
        <source>failed to begin selector</source>
        <translation>开始随机选人失败</translation>
    </message>
    <message>
        <source>failed to select student</source>
        <translation>随机选人失败</translation>
    </message>
    <message>
        <source>failed to close selector</source>
        <translation>关闭随机选人失败</translation>
    </message>
    <message>
        <source>failed to start study room</source>
        <translation>开启自习室失败</translation>
    </message>
    <message>
        <source>failed to reopen study room</source>
        <translation>重新开启自习室失败</translation>
    </message>
</context>
</TS>
