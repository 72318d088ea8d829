#include "cmediathread.h"

CMediaThread::CMediaThread(QObject* parent) : QThread(parent) {}

CMediaThread::~CMediaThread() = default;

void CMediaThread::onThreadQuit() {
    quit();
    wait();
    deleteLater();
}
