<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the web panels, one context per class. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CChatEmotionPanel</name>
    <message>
        <source>No Emotion, please click to reload.</source>
        <translation>暂无表情，请点击重新加载。</translation>
    </message>
    <message>
        <source>Emoticon loading ...</source>
        <translation>表情加载中...</translation>
    </message>
</context>
</TS>
