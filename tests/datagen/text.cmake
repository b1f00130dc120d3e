# Tests of the help-page and manual generator, and of the shipped KUBRANT.HLP and KUBRANT.DOC.
kubrant_test(datagen_text_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text_runs_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/text_pages_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/text_manual_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/text_committed_test.cpp
  DEPS datagen_text)
# The committed-files test also compares the copies the build regenerates.
add_dependencies(datagen_text_tests kubrant_text_data)
