/*
 * Keeps one decoded sound and plays it through a sink made at the first play. The sink and its
 * converted samples are reused until the device changes or the sound is unloaded, which also
 * happens at the start of each load.
 */
#include "CuePlayer.h"

#include "SampleConversion.h"

#include <QAudioSink>
#include <QBuffer>

CuePlayer::CuePlayer() = default;
CuePlayer::~CuePlayer() = default;

void CuePlayer::load(const QString& path) {
    unload();
    sound_ = readSoundFile(path);
}

void CuePlayer::playFromStart(const QAudioDevice& device) {
    if (!sound_ || device.isNull())
        return;
    if (!sink_ || device != device_) {
        // The old sink reads the old buffer, so it goes before the buffer is replaced.
        sink_.reset();
        const QAudioFormat format = playbackFormat(device, sound_->sampleRate, sound_->channels);
        buffer_ = std::make_unique<QBuffer>();
        buffer_->setData(toDeviceSamples(*sound_, format));
        sink_ = std::make_unique<QAudioSink>(device, format);
        device_ = device;
    }
    rewind();
    sink_->start(buffer_.get());
}

void CuePlayer::rewind() {
    if (!sink_)
        return;
    sink_->stop();
    // Reopening puts the read position back at 0.
    buffer_->close();
    buffer_->open(QIODevice::ReadOnly);
}

void CuePlayer::unload() {
    sink_.reset();
    buffer_.reset();
    device_ = QAudioDevice();
    sound_.reset();
}
