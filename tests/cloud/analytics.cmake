# Analytics client and facade against the local analytics service.
vael_test(NAME analytics_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SegmentClientTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SegmentTest.cpp
  LIBS vael::cloud vael::platform vael::sim_cloud nlohmann_json::nlohmann_json spdlog::spdlog)
