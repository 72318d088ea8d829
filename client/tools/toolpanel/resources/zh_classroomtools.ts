<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the teacher's tool bar and the classroom settings panel, one context per class. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CToolPanel</name>
    <message>
        <source>Tool Bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Muster Roster</source>
        <translation>花名册</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>计时器</translation>
    </message>
    <message>
        <source>Random Selection</source>
        <translation>随机选人</translation>
    </message>
    <message>
        <source>Competitive Answer</source>
        <translation>抢答器</translation>
    </message>
    <message>
        <source>Send RedPackets</source>
        <translation>发红包</translation>
    </message>
    <message>
        <source>Answer Tool</source>
        <translation>答题器</translation>
    </message>
    <message>
        <source>Classroom Exam</source>
        <translation>课堂考试</translation>
    </message>
    <message>
        <source>Little Black Board</source>
        <translation>小黑板</translation>
    </message>
    <message>
        <source>Group Room</source>
        <translation>小组教室</translation>
    </message>
    <message>
        <source>Goods Window</source>
        <translation>商品橱窗</translation>
    </message>
    <message>
        <source>Study Room</source>
        <translation>任务模式</translation>
    </message>
    <message>
        <source>Only possible when more than 2 people are online</source>
        <translation>2人以上在线才可以随机选人</translation>
    </message>
    <message>
        <source>Answering</source>
        <translation>答题中</translation>
    </message>
    <message>
        <source>Answer Data</source>
        <translation>答题数据</translation>
    </message>
    <message>
        <source>In Exam</source>
        <translation>考试中</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>连线中</translation>
    </message>
    <message>
        <source>SelfStudying</source>
        <translation>自习中</translation>
    </message>
    <message>
        <source>Currently in self study room</source>
        <translation>当前正在自习中</translation>
    </message>
    <message>
        <source>The current self study is not closed, Please close it before starting another.</source>
        <translation>当前任务未关闭，请关闭后再开始新的任务</translation>
    </message>
    <message>
        <source>The current exam is not closed, Please close it before starting a new exam.</source>
        <translation>当前考试未关闭，请关闭后再开始新的考试</translation>
    </message>
    <message>
        <source>Currently in the examination</source>
        <translation>当前正在考试中</translation>
    </message>
</context>
<context>
    <name>CSettingWidget</name>
    <message>
        <source>Effect setting</source>
        <translation>音效设置</translation>
    </message>
    <message>
        <source>enable praise effect</source>
        <translation>开启点赞音效</translation>
    </message>
    <message>
        <source>enable loopback effect</source>
        <translation>课外声音同步至课堂</translation>
    </message>
    <message>
        <source>Playing sound can be synchronized to students classroom</source>
        <translation>外部浏览器、播放器播放声音可同步至学生课堂，为保证课堂稳定性，使用完后请及时关闭</translation>
    </message>
    <message>
        <source>Answer Setting</source>
        <translation>答题设置</translation>
    </message>
    <message>
        <source>answer to auto forbid chat</source>
        <translation>答题器开启自动禁言</translation>
    </message>
    <message>
        <source>ORX answer to auto forbid chat</source>
        <translation>orx课件答题开启自动禁言</translation>
    </message>
    <message>
        <source>Open answer auto forbid chat success.</source>
        <translation>开启答题器自动禁言成功</translation>
    </message>
    <message>
        <source>Close answer auto forbid chat success</source>
        <translation>关闭答题器自动禁言成功</translation>
    </message>
    <message>
        <source>failed to open answer auto forbid chat</source>
        <translation>开启答题器自动禁言失败</translation>
    </message>
    <message>
        <source>failed to close answer auto forbid chat</source>
        <translation>关闭答题器自动禁言失败</translation>
    </message>
    <message>
        <source>Open ORX answer auto forbid chat success.</source>
        <translation>开启ORX课件答题器自动禁言成功</translation>
    </message>
    <message>
        <source>Close ORX answer auto forbid chat success</source>
        <translation>关闭ORX课件答题器自动禁言成功</translation>
    </message>
    <message>
        <source>failed to open ORX answer auto forbid chat</source>
        <translation>开启ORX课件答题器自动禁言失败</translation>
    </message>
    <message>
        <source>failed to close ORX answer auto forbid chat</source>
        <translation>关闭ORX课件答题器自动禁言失败</translation>
    </message>
</context>
</TS>
