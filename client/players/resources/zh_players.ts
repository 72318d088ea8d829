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
<context>
    <name>CAiVideoPlayerWidget</name>
    <message>
        <source>video error message</source>
        <translation>视频打开失败</translation>
    </message>
    <message>
        <source>replay</source>
        <translation>重新播放</translation>
    </message>
</context>
<context>
    <name>CMicroVideoPlayerWidget</name>
    <message>
        <source>next section:</source>
        <translation>下一节：</translation>
    </message>
    <message>
        <source>next section</source>
        <translation>下一节</translation>
    </message>
    <message>
        <source>that 's great! You've finished all the videos. Go and try to do the next problem</source>
        <translation>真棒！你已学完全部视频了，快去尝试下做题吧~</translation>
    </message>
    <message>
        <source>End of play, Go and try to do the next problem</source>
        <translation>播放结束，快去尝试下做题吧~</translation>
    </message>
    <message>
        <source>[</source>
        <translation>【</translation>
    </message>
    <message>
        <source>]</source>
        <translation>】</translation>
    </message>
    <message>
        <source>go question</source>
        <translation>去刷题</translation>
    </message>
    <message>
        <source>that's great! You've learned all the videos</source>
        <translation>真棒！你已学完全部视频了~</translation>
    </message>
    <message>
        <source>End of play</source>
        <translation>播放结束</translation>
    </message>
    <message>
        <source>exit microLesson</source>
        <translation>退出微课</translation>
    </message>
</context>
<context>
    <name>AvPlayer</name>
    <message>
        <source>Video renderer is </source>
        <translation>视频渲染器</translation>
    </message>
    <message>
        <source>not availabe on your platform!</source>
        <translation>在此系统上不可用！</translation>
    </message>
    <message>
        <source>Can not use this renderer</source>
        <translation>无法使用此渲染器</translation>
    </message>
    <message>
        <source>Open a media file</source>
        <translation>打开媒体文件</translation>
    </message>
    <message>
        <source>Open an url</source>
        <translation>打开网址</translation>
    </message>
    <message>
        <source>Url</source>
        <translation>网址</translation>
    </message>
</context>
</TS>
