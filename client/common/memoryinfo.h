#pragma once

#include <QObject>
#include <QString>

// Reports the free physical memory in GiB (two decimals) once, 1000 ms after
// it is made. Main thread.
class MemoryInfo : public QObject {
    Q_OBJECT

public:
    explicit MemoryInfo(QObject* parent = nullptr);

signals:
    void sigSendMemoryInfo(QString value);

public slots:
    void getMemoryInfo();
};
