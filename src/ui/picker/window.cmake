# The colour picker window and its surfaces.
list(APPEND ZIXARA_UI_SOURCES
  src/ui/picker/frmColorPicker.h src/ui/picker/frmColorPicker.cpp
  src/ui/picker/frmColorPicker_layout.cpp src/ui/picker/frmColorPicker_boxes.cpp
  src/ui/picker/frmColorPicker_surfaces.cpp src/ui/picker/frmColorPicker_history.cpp
  src/ui/picker/PickerSurface.h src/ui/picker/PickerSurface.cpp
  src/ui/picker/PickerWidgets.h src/ui/picker/PickerWidgets.cpp)
