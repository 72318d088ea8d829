#include "decoderconfigpage.h"

#include "qtav_videodecoder.h"

QVector<QtAV::VideoDecoderId> DecoderConfigPage::idsFromNames(const QStringList& names) {
    QVector<QtAV::VideoDecoderId> ids;
    for (const QString& name : names) {
        if (name.isEmpty()) continue;
        const QtAV::VideoDecoderId id = QtAV::VideoDecoder::id(name.toLatin1().constData());
        if (id != 0) ids.append(id);
    }
    return ids;
}

QStringList DecoderConfigPage::idsToNames(const QVector<QtAV::VideoDecoderId>& ids) {
    QStringList names;
    for (QtAV::VideoDecoderId id : ids)
        names.append(QString::fromLatin1(QtAV::VideoDecoder::name(id)));
    return names;
}
