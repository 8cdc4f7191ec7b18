# The colour picker's pure core: the colour model, the renderings of its surfaces, the history
# and the settings file, and the screen sampling's geometry.
list(APPEND ZIXARA_CORE_SOURCES
  src/picker/ColorModel.h src/picker/ColorModel.cpp
  src/picker/Surfaces.h src/picker/Surfaces.cpp
  src/picker/PickerSettings.h src/picker/PickerSettings.cpp
  src/picker/SamplingGeometry.h src/picker/SamplingGeometry.cpp)
