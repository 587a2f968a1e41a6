#pragma once

#include "SoundFile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>

// The format to play a sound of `sampleRate` and `channels` in on `device`: its own rate and
// channels in 16-bit samples where the device takes that, the device's preferred format where
// it does not.
QAudioFormat playbackFormat(const QAudioDevice& device, int sampleRate, int channels);

// The sound's samples as `format` holds them, in the machine's byte order. The rate is changed
// by linear interpolation. Channels: a mono sound goes to every channel, a mono format gets
// the mean of all channels, otherwise channel n goes to channel n (missing ones are silent).
// Samples beyond [-1, 1] are clipped. An unknown sample format gives no bytes.
QByteArray toDeviceSamples(const DecodedSound& sound, const QAudioFormat& format);
