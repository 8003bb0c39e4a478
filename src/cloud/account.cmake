# Account session, cloud preset backups with their base64 codec, and the firmware catalogue client.
# Included from this folder's CMakeLists.txt; adds to the cloud library.
target_sources(vael_cloud PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BackupReply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Base64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirmwareReply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VaelBackup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VaelFirmware.cpp)
# Boost's base64 iterators are header-only.
target_link_libraries(vael_cloud PRIVATE Boost::boost)
