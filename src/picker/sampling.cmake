# The picker's screen sampling: the eyedropper, the magnifier and the held-back keys.
list(APPEND ZIXARA_UI_SOURCES
  src/picker/ScreenSampler.h
  src/picker/QtScreenSampler.h src/picker/QtScreenSampler.cpp
  src/picker/SamplingPictures.h src/picker/SamplingPictures.cpp
  src/picker/PickerSampling.h src/picker/PickerSampling.cpp)
