vael_test(NAME model_catalogue_tests
  SOURCES
    CatalogueRowsTest.cpp
    EmbeddedDeviceDataTest.cpp
    ZELTCacheTest.cpp
  LIBS vael::model)
