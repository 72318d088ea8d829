<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the client shell, one context per class. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CHttpDownload</name>
    <message>
        <source>download</source>
        <translation>下载</translation>
    </message>
</context>
</TS>
