#pragma once
#include <QCursor>
#include <QImage>

// The sampling pointer (imgMouse1): a 32 x 32 ring with cross hairs on a transparent
// background, hot spot (15, 15). The tools' own pictures are PickerPictures'.
namespace SamplingPictures {

constexpr int PointerHotSpot = 15;
QImage samplingPointer();
QCursor samplingCursor();

} // namespace SamplingPictures
