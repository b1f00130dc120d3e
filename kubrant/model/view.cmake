# The 3D view's panels, cursor and repair, which write their labels through the toolkit.
kubrant_library(kubrant_view
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/panels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cursor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/view_repair.cpp
  PUBLIC_DEPS kubrant_toolkit kubrant_model kubrant_platform)
