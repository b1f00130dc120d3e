# Tests of the shape generator and of the shipped KUBRANT.DT2.
kubrant_test(datagen_shapes_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/shapes_draw_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/shapes_tables_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/shapes_committed_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/shapes_source_test.cpp
  DEPS datagen_shapes kubrant_platform)
# The committed-file test also compares the copy the build regenerates.
add_dependencies(datagen_shapes_tests kubrant_shape_data)
