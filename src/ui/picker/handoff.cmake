list(APPEND ZIXARA_UI_SOURCES
  src/ui/picker/ColorRequest.h src/ui/picker/frmColorPicker_handoff.cpp)
