# Analytics: identity facade, background event queue and the HTTP client of the analytics service.
# Included from this folder's CMakeLists.txt; adds to the cloud library.
target_sources(vael_cloud PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Segment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SegmentClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SegmentCredentials.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SegmentDiagnostics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SegmentEventHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SegmentRequests.cpp)
# The operating system's name and version for the request context.
target_link_libraries(vael_cloud PRIVATE vael::platform)
