#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// How the load reads numbers from the captions of the bound labels. Each is empty when the
// value is not such a number, so that a malformed record can be passed over.

// A caption as a double-precision number (AgeGroup, compared exactly with the level).
std::optional<double> CaptionNumber(const QString& caption);
// A number as a signed 16-bit integer (Difficulty), rounded to the nearest, halves to even, as
// text is turned into a whole number; empty outside -32768 to 32767.
std::optional<int16_t> WholeInt16(double number);
