<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the players, one context per class. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CVideoPlayerWidget</name>
    <message>
        <source>video error message</source>
        <translation>视频打开失败</translation>
    </message>
    <message>
        <source>replay</source>
        <translation>重新播放</translation>
    </message>
    <message>
        <source>loading...</source>
        <translation>加载中...</translation>
    </message>
</context>
<context>
    <name>CReplayWidget</name>
    <message>
        <source>KtVo</source>
        <translation>启明学堂</translation>
    </message>
</context>
</TS>
