#pragma once

#include <QImageIOPlugin>

// The image-format plug-in "apng", built static: a program brings it in with
// KTVO_IMPORT_APNG_PLUGIN() from ktvoapng.h.
class KtVoApngPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "apng.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device,
                            const QByteArray& format = QByteArray()) const override;
};
