<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the live classroom window, one context per class. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>CAulinMainWindow</name>
    <message>
        <source>Group Room</source>
        <translation>小组教室</translation>
    </message>
</context>
</TS>
