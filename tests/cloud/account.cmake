# Account session, cloud backups, the base64 codec and the firmware catalogue against the local services.
vael_test(NAME account_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Base64Test.cpp ${CMAKE_CURRENT_LIST_DIR}/SessionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VaelBackupTest.cpp ${CMAKE_CURRENT_LIST_DIR}/VaelFirmwareTest.cpp
  LIBS vael::cloud vael::sim_cloud nlohmann_json::nlohmann_json)
