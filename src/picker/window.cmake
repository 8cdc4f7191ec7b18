# The colour picker window and its surfaces.
list(APPEND ZIXARA_UI_SOURCES
  src/picker/frmColorPicker.h src/picker/frmColorPicker.cpp
  src/picker/frmColorPicker_layout.cpp src/picker/frmColorPicker_boxes.cpp
  src/picker/frmColorPicker_surfaces.cpp src/picker/frmColorPicker_history.cpp
  src/picker/PickerSurface.h src/picker/PickerSurface.cpp
  src/picker/PickerWidgets.h src/picker/PickerWidgets.cpp)
