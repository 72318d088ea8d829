<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the board tool bar and the screenshot tool. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CPaletteWidget</name>
    <message>
        <source>Tool Bar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Currently in the answering</source>
        <translation>当前正在答题中</translation>
    </message>
</context>
<context>
    <name>CScreenShotManager</name>
    <message>
        <source>can't send pictures</source>
        <translation>图片发送失败，老师已开启禁止传图</translation>
    </message>
    <message>
        <source>Turning off students cannot send pictures</source>
        <translation>你已解除禁止传图</translation>
    </message>
    <message>
        <source>Turning on students cannot send pictures</source>
        <translation>你已开启禁止学生传图</translation>
    </message>
</context>
<context>
    <name>UploadPixmapTask</name>
    <message>
        <source>failed to upload screenshot(request timeout)</source>
        <translation>上传快照失败(请求超时)</translation>
    </message>
</context>
<context>
    <name>ScrawlBar</name>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>箭头</translation>
    </message>
    <message>
        <source>Mosaic</source>
        <translation>马赛克</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
</context>
</TS>
