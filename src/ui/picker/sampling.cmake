# The picker's screen sampling: the eyedropper, the magnifier and the held-back keys.
list(APPEND ZIXARA_UI_SOURCES
  src/ui/picker/ScreenSampler.h
  src/ui/picker/QtScreenSampler.h src/ui/picker/QtScreenSampler.cpp
  src/ui/picker/SamplingPictures.h src/ui/picker/SamplingPictures.cpp
  src/ui/picker/PickerSampling.h src/ui/picker/PickerSampling.cpp)
