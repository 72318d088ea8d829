<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the classroom overlays and the tutor's bar, one context per class. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CSlideMsgWidget</name>
    <message>
        <source>Do you need to end answer?</source>
        <translation>答题器开启时间过长，是否需要结束？</translation>
    </message>
    <message>
        <source>Do you need to end ORX answer?</source>
        <translation>互动课件答题开启时间过长，是否需要结束？</translation>
    </message>
    <message>
        <source>If you do not end the answer, the system will continue to be disabled</source>
        <translation>如不结束答题，系统将继续处于禁言状态</translation>
    </message>
    <message>
        <source>End Now</source>
        <translation>立即结束</translation>
    </message>
    <message>
        <source>Deal Later</source>
        <translation>稍后处理</translation>
    </message>
    <message>
        <source>Goto view</source>
        <translation>前去查看</translation>
    </message>
</context>
<context>
    <name>CTutorInLessonToolPanel</name>
    <message>
        <source>Muster Roster</source>
        <translation>花名册</translation>
    </message>
    <message>
        <source> Answering</source>
        <translation> 答题中</translation>
    </message>
    <message>
        <source>Answer Data</source>
        <translation>答题数据</translation>
    </message>
</context>
</TS>
