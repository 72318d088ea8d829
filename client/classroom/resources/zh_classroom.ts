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
</TS>
