<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the board tool bar. -->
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
</TS>
