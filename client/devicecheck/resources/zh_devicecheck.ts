<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the device check, help and feedback, one context per
     class. The pre-class device check shows fixed Chinese texts; the area's
     later windows add their contexts here. -->
<TS version="2.1" language="zh_CN">
</TS>
