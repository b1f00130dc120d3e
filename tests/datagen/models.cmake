# Tests of the example models' generator and of the committed examples.
kubrant_test(datagen_models_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/models_test.cpp
  DEPS datagen_models datagen_shapes kubrant_files kubrant_platform)
