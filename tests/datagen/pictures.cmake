# Tests of the picture generator and of the shipped KUBRANT.DT1.
kubrant_test(datagen_pictures_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pictures_layout_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/pictures_labels_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/pictures_committed_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/pictures_generator_test.cpp
  DEPS datagen_pictures kubrant_shell kubrant_view kubrant_toolkit kubrant_model kubrant_platform)
# The committed-file test also compares the copy the build regenerates.
add_dependencies(datagen_pictures_tests kubrant_picture_data)
