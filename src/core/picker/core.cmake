# The colour picker's pure core: the colour model, the renderings of its surfaces, the history
# and the settings file, and the screen sampling's geometry.
list(APPEND ZIXARA_CORE_SOURCES
  src/core/picker/ColorModel.h src/core/picker/ColorModel.cpp
  src/core/picker/Surfaces.h src/core/picker/Surfaces.cpp
  src/core/picker/PickerSettings.h src/core/picker/PickerSettings.cpp
  src/core/picker/SamplingGeometry.h src/core/picker/SamplingGeometry.cpp)
