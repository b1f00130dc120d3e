# The 3D view's panels and cursor, which write their labels through the toolkit.
kubrant_library(kubrant_view
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/panels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cursor.cpp
  PUBLIC_DEPS kubrant_toolkit kubrant_model kubrant_platform)
