# The editing commands, the shape picker and the colour dialog, built on the view, the toolkit
# and the help viewer.
kubrant_library(kubrant_editing
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/editing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picker.cpp
  PUBLIC_DEPS kubrant_help kubrant_view kubrant_toolkit kubrant_model kubrant_platform)
