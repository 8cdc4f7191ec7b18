# The configure-time layer check, run on small trees with faults planted in them.
add_test(NAME layer_check
  COMMAND ${CMAKE_COMMAND} -DZIXARA_CHECK=${CMAKE_SOURCE_DIR}/cmake/CoreLayerCheck.cmake
          -DZIXARA_SOURCE_ROOT=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/layer_check
          -P ${CMAKE_SOURCE_DIR}/cmake/LayerCheckTest.cmake)
